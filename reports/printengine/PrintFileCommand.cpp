/*
 * Builds, encodes and decodes the drawing records of the print file. The static builders fill a
 * command's page, word and fields, cutting texts to their field widths. Encode writes the head
 * (the page, then the word blank-padded to 8 bytes) and the fields Kind() selects into a zeroed
 * record. Decode reads the head, finds the kind from the trimmed word and reads only that kind's
 * fields, and EncodeText writes the same TEXTOUT bytes with no command built.
 */
#include "reports/printengine/PrintFileCommand.h"

using namespace printfile;

namespace {

// The page is a 16-bit number at byte 0 and the word fills bytes 2 to 9, so every command's fields
// start at byte 10.
constexpr std::size_t kPage = 0, kCmd = 2, kCmdWidth = 8;
constexpr std::size_t kFirst = 10, kSecond = 18, kThird = 26, kFourth = 34;
// SETFONT's name takes bytes 10 to 209, so the size and the three 16-bit flags follow at 210, 212,
// 214 and 216.
constexpr std::size_t kFontName = 10, kSize = 210, kBold = 212, kItalic = 214, kUnderline = 216;
// TEXTOUT needs only two numbers, so its text starts where a third would (26) and runs 230 bytes
// to byte 255; IMAGEOUT's name follows its four numbers at 42 and also ends at 255.
constexpr std::size_t kText = 26, kImageFile = 42;

struct Word {
    const char* text;
    CommandKind kind;
};
// Kind() matches the word exactly, case included, so a word not in this list ("textout", an empty
// word) is Unknown.
constexpr Word kWords[] = {
    {"NEWPAGE", CommandKind::NewPage}, {"ENDDOC", CommandKind::EndDoc},
    {"SETFONT", CommandKind::SetFont}, {"TEXTOUT", CommandKind::TextOut},
    {"LINEOUT", CommandKind::LineOut}, {"BOXOUT", CommandKind::BoxOut},
    {"IMAGEOUT", CommandKind::ImageOut},
};

PrintFileCommand Begin(std::int16_t page, const char* cmd) {
    PrintFileCommand c;
    c.Page = page;
    c.Cmd = cmd;
    return c;
}

PrintFileCommand Segment(std::int16_t page, const char* cmd, double fromX, double fromY,
                         double toX, double toY) {
    PrintFileCommand c = Begin(page, cmd);
    c.FromX = fromX;
    c.FromY = fromY;
    c.ToX = toX;
    c.ToY = toY;
    return c;
}

void PutHead(RecordBytes& r, std::int16_t page, std::string_view cmd) {
    PutI16(r, kPage, page);
    PutText(r, kCmd, kCmdWidth, cmd);
}

void PutTextFields(RecordBytes& r, double x, double y, std::string_view text) {
    PutF64(r, kFirst, x);
    PutF64(r, kSecond, y);
    PutText(r, kText, PrintFileCommand::kTextWidth, text);
}

void PutFour(RecordBytes& r, double a, double b, double c, double d) {
    PutF64(r, kFirst, a);
    PutF64(r, kSecond, b);
    PutF64(r, kThird, c);
    PutF64(r, kFourth, d);
}

}  // namespace

CommandKind PrintFileCommand::Kind() const {
    for (const Word& w : kWords)
        if (Cmd == w.text) return w.kind;
    return CommandKind::Unknown;
}

PrintFileCommand PrintFileCommand::PageEnd(std::int16_t page) { return Begin(page, "NEWPAGE"); }

PrintFileCommand PrintFileCommand::DocumentEnd(std::int16_t page) { return Begin(page, "ENDDOC"); }

PrintFileCommand PrintFileCommand::Font(std::int16_t page, const std::string& name,
                                        std::int16_t size, bool bold, bool italic,
                                        bool underline) {
    PrintFileCommand c = Begin(page, "SETFONT");
    // Cut to the field's width here, so Encode writes no more than Decode reads back; blanks at
    // either end of the name still do not survive the round trip.
    c.FontName = name.substr(0, kFontNameWidth);
    c.Size = size;
    c.Bold = bold;
    c.Italic = italic;
    c.Underline = underline;
    return c;
}

PrintFileCommand PrintFileCommand::TextAt(std::int16_t page, double x, double y,
                                          const std::string& text) {
    PrintFileCommand c = Begin(page, "TEXTOUT");
    c.X = x;
    c.Y = y;
    c.Text = text.substr(0, kTextWidth);
    return c;
}

PrintFileCommand PrintFileCommand::Line(std::int16_t page, double fromX, double fromY,
                                        double toX, double toY) {
    return Segment(page, "LINEOUT", fromX, fromY, toX, toY);
}

PrintFileCommand PrintFileCommand::Box(std::int16_t page, double fromX, double fromY,
                                       double toX, double toY) {
    return Segment(page, "BOXOUT", fromX, fromY, toX, toY);
}

PrintFileCommand PrintFileCommand::Image(std::int16_t page, const std::string& file,
                                         double xPos, double yPos, double width,
                                         double height) {
    PrintFileCommand c = Begin(page, "IMAGEOUT");
    c.ImageFile = file.substr(0, kImageFileWidth);
    c.XPos = xPos;
    c.YPos = yPos;
    c.Width = width;
    c.Height = height;
    return c;
}

RecordBytes PrintFileCommand::Encode() const {
    RecordBytes r{};
    PutHead(r, Page, Cmd);
    // The record starts all zero, so bytes a kind does not use stay zero; NEWPAGE, ENDDOC and any
    // Unknown word get the head alone.
    switch (Kind()) {
        case CommandKind::SetFont:
            PutText(r, kFontName, kFontNameWidth, FontName);
            PutI16(r, kSize, Size);
            PutI16(r, kBold, BoolField(Bold));
            PutI16(r, kItalic, BoolField(Italic));
            PutI16(r, kUnderline, BoolField(Underline));
            break;
        case CommandKind::TextOut:
            PutTextFields(r, X, Y, Text);
            break;
        case CommandKind::LineOut:
        case CommandKind::BoxOut:
            PutFour(r, FromX, FromY, ToX, ToY);
            break;
        case CommandKind::ImageOut:
            // Image() takes the width before the height, but the record holds the height at 26 and
            // the width at 34; Decode reads the same slots.
            PutFour(r, XPos, YPos, Height, Width);
            PutText(r, kImageFile, kImageFileWidth, ImageFile);
            break;
        default:
            break;
    }
    return r;
}

RecordBytes PrintFileCommand::EncodeText(std::int16_t page, double x, double y,
                                         std::string_view text) {
    RecordBytes r{};
    // The cut to 230 bytes happens inside PutText here, where TextAt does it with substr.
    PutHead(r, page, "TEXTOUT");
    PutTextFields(r, x, y, text);
    return r;
}

PrintFileCommand PrintFileCommand::Decode(const RecordBytes& r) {
    PrintFileCommand c;
    c.Page = GetI16(r, kPage);
    // The word is trimmed on both sides before Kind() matches it, so "BOXOUT" with its two filler
    // blanks reads as BOXOUT.
    c.Cmd = TrimBoth(GetRaw(r, kCmd, kCmdWidth));
    switch (c.Kind()) {
        case CommandKind::SetFont:
            c.FontName = TrimBoth(GetRaw(r, kFontName, kFontNameWidth));
            c.Size = GetI16(r, kSize);
            c.Bold = GetI16(r, kBold) != 0;
            c.Italic = GetI16(r, kItalic) != 0;
            c.Underline = GetI16(r, kUnderline) != 0;
            break;
        case CommandKind::TextOut:
            c.X = GetF64(r, kFirst);
            c.Y = GetF64(r, kSecond);
            c.Text = TrimRight(GetRaw(r, kText, kTextWidth));
            break;
        case CommandKind::LineOut:
        case CommandKind::BoxOut:
            c.FromX = GetF64(r, kFirst);
            c.FromY = GetF64(r, kSecond);
            c.ToX = GetF64(r, kThird);
            c.ToY = GetF64(r, kFourth);
            break;
        case CommandKind::ImageOut:
            c.XPos = GetF64(r, kFirst);
            c.YPos = GetF64(r, kSecond);
            c.Height = GetF64(r, kThird);
            c.Width = GetF64(r, kFourth);
            c.ImageFile = TrimBoth(GetRaw(r, kImageFile, kImageFileWidth));
            break;
        // An Unknown word keeps only Page and Cmd; every other field stays at its default.
        default:
            break;
    }
    return c;
}
