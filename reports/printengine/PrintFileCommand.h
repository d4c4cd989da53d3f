#pragma once
// Records 2 onward of the print file: one drawing call each, the page it
// belongs to and a command word, then the fields of that command. Decoding
// trims the texts the way every reader does (font and picture names on both
// sides, the text itself on the right only, so leading blanks survive).
#include "reports/printengine/RecordBytes.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class CommandKind { NewPage, EndDoc, SetFont, TextOut, LineOut, BoxOut, ImageOut, Unknown };

struct PrintFileCommand {
    static constexpr std::size_t kTextWidth = 230;
    static constexpr std::size_t kFontNameWidth = 200;
    static constexpr std::size_t kImageFileWidth = 214;

    std::int16_t Page = 0;
    std::string Cmd;  // the command word without its filler blanks

    // SETFONT
    std::string FontName;
    std::int16_t Size = 0;
    bool Bold = false, Italic = false, Underline = false;
    // TEXTOUT
    double X = 0, Y = 0;
    std::string Text;
    // LINEOUT, BOXOUT
    double FromX = 0, FromY = 0, ToX = 0, ToY = 0;
    // IMAGEOUT (the height is stored before the width)
    double XPos = 0, YPos = 0, Height = 0, Width = 0;
    std::string ImageFile;

    CommandKind Kind() const;

    static PrintFileCommand PageEnd(std::int16_t page);
    static PrintFileCommand DocumentEnd(std::int16_t page);
    static PrintFileCommand Font(std::int16_t page, const std::string& name, std::int16_t size,
                                 bool bold, bool italic, bool underline);
    static PrintFileCommand TextAt(std::int16_t page, double x, double y, const std::string& text);
    static PrintFileCommand Line(std::int16_t page, double fromX, double fromY, double toX, double toY);
    static PrintFileCommand Box(std::int16_t page, double fromX, double fromY, double toX, double toY);
    static PrintFileCommand Image(std::int16_t page, const std::string& file, double xPos,
                                  double yPos, double width, double height);

    printfile::RecordBytes Encode() const;
    // The TEXTOUT record straight from its values, the same bytes as
    // TextAt(...).Encode(): the engine writes one per text and builds no
    // command for it.
    static printfile::RecordBytes EncodeText(std::int16_t page, double x, double y,
                                             std::string_view text);
    static PrintFileCommand Decode(const printfile::RecordBytes& bytes);
};
