/*
 * Lays a contact sheet out top to bottom on a SheetCanvas. SheetWriter keeps the current y in
 * inches and starts a new page when the next line would not fit; the heading, the fields and the
 * notes are drawn through it in that order. ReadSheetFields copies the current record's fields by
 * name. WrapNotes breaks the notes with a measure the caller passes in, so the breaking does not
 * depend on a printer.
 */
#include "monitor/phonebook/RecordSheet.h"

#include "common/LIB.h"
#include "monitor/phonebook/Database.h"
#include "monitor/phonebook/PhoneIcons.h"

#include <algorithm>

namespace phonebook {
namespace {

// Only blanks are trimmed, not tabs; an all-blank text gives "".
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Lines as stored: CR LF between them, a lone LF taken as well.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // An empty text gives one empty line, and a trailing LF gives a final empty one: "a\r\nb\n"
    // gives "a", "b", "". Only one CR before each LF is dropped.
    std::vector<std::string_view> lines;
    for (;;) {
        const auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) return lines;
        text.remove_prefix(lf + 1);
    }
}

// The number of leading characters of text that fit in width (at least 1,
// so a character wider than the page still moves the text on).
std::size_t FittingStart(std::string_view text, double width,
                         const std::function<double(std::string_view)>& measure) {
    // Binary search for the longest start, between 1 and the text's size, whose measure fits. The
    // midpoint rounds up so that low = mid still moves the search on. With 10 characters of which
    // 6 fit, low ends at 6.
    std::size_t low = 1, high = text.size();
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (measure(text.substr(0, mid)) <= width) low = mid;
        else high = mid - 1;
    }
    return low;
}

class SheetWriter {
public:
    explicit SheetWriter(SheetCanvas& canvas) : canvas_(canvas) {}

    void Line(std::string_view text, const SheetFont& font, double x = 0) {
        const double height = canvas_.LineHeight(font);
        Room(height);
        // An empty text still takes up a line's height.
        if (!text.empty()) canvas_.DrawText(x, y_, text, font);
        y_ += height;
    }
    void Blank(int count = 1) {
        for (int i = 0; i < count; ++i) Line("", body_);
    }
    // A label and its value; further lines of the value under the first,
    // in the value column.
    void Field(const std::string& label, const std::vector<std::string_view>& values) {
        // The label shares its y with the first value; an empty value list still takes up one
        // line.
        const double height = canvas_.LineHeight(body_);
        Room(height);
        canvas_.DrawText(0, y_, label, body_);
        bool first = true;
        for (std::string_view value : values) {
            // Only the lines after the first check for room, so the label and the first value stay
            // on one page while later lines may go on to the next.
            if (!first) Room(height);
            canvas_.DrawText(kSheetValueColumn, y_, value, body_);
            y_ += height;
            first = false;
        }
        if (values.empty()) y_ += height;
    }
    void FieldIfAny(const std::string& label, const std::string& value) {
        if (!value.empty()) Field(label, {value});
    }
    void Rule(const SheetFont& font, int blanks) {
        const double height = canvas_.LineHeight(font);
        Room(height);
        // The rule is as wide as blanks spaces in the rule's own font.
        canvas_.DrawRule(0, y_, canvas_.TextWidth(std::string(static_cast<std::size_t>(blanks), ' '), font), font);
        y_ += height;
    }
    const SheetFont& body() const { return body_; }
    SheetCanvas& canvas() { return canvas_; }

private:
    void Room(double height) {
        // The y_ > 0 test means a line taller than the page is drawn on a fresh page instead of
        // paging on and on.
        if (y_ > 0 && y_ + height > canvas_.Height()) {
            canvas_.NewPage();
            y_ = 0;
        }
    }

    SheetCanvas& canvas_;
    SheetFont body_;
    double y_ = 0;
};

void DrawHeading(SheetWriter& out, const std::string& longDate) {
    SheetFont heading;
    heading.bold = heading.underline = true;
    SheetCanvas& canvas = out.canvas();
    const double width = canvas.TextWidth(longDate, heading);
    double x = kSheetHeadingColumn * canvas.ColumnWidth(heading);
    // A long date in a wide font still ends inside the page.
    if (x + width > canvas.Width()) x = std::max(0.0, canvas.Width() - width);
    out.Line(longDate, heading, x);
}

void DrawFields(SheetWriter& out, const RecordSheetFields& r) {
    out.Field("Name:", {r.first + " " + r.last});
    out.FieldIfAny("Company:", r.company);
    std::vector<std::string_view> address = SplitLines(r.address);
    // SplitLines always gives at least one line, so front() exists. Only the first line is
    // trimmed; the address is left out only when it is a single line that is blank or empty.
    const std::string firstLine = Trim(address.front());
    address.front() = firstLine;
    if (!firstLine.empty() || address.size() > 1) out.Field("Address:", address);
    // City and state get two blanks between them; when all three parts are empty, the trimmed text
    // is "" and the line is left out.
    out.FieldIfAny("City/State:", Trim(r.city + "  " + r.state + " " + r.postalCode));
    out.FieldIfAny("Country:", r.country);
    out.FieldIfAny("Phone(1):", LIB::MaskTel(r.phone1, "In"));
    out.FieldIfAny(PrintedPhoneLabel(2, r.phoneIcon), LIB::MaskTel(r.phone2, "In"));
    out.FieldIfAny(PrintedPhoneLabel(3, r.phoneIcon), LIB::MaskTel(r.phone3, "In"));
    out.FieldIfAny("Email:", r.email);
    out.FieldIfAny("Web Site:", r.url);
}

void DrawNotes(SheetWriter& out, const std::string& notes) {
    SheetFont rule;
    rule.points = 20;
    rule.bold = rule.underline = true;
    // The rule uses a bold 20-point font and is 100 blanks of that font wide.
    out.Rule(rule, 100);
    SheetFont heading;
    heading.bold = true;
    out.Line("NOTES:", heading);
    out.Blank();
    SheetCanvas& canvas = out.canvas();
    const SheetFont& body = out.body();
    const auto measure = [&](std::string_view text) { return canvas.TextWidth(text, body); };
    // The notes wrap to the page width less kSheetNotesMargin, measured in the body font.
    for (const std::string& line : WrapNotes(notes, canvas.Width() - kSheetNotesMargin, measure))
        out.Line(line, body);
}

}  // namespace

RecordSheetFields ReadSheetFields(Database& db) {
    RecordSheetFields r;
    const std::pair<const char*, std::string*> fields[] = {
        {"First", &r.first},     {"Last", &r.last},           {"Company", &r.company},
        {"Address", &r.address}, {"City", &r.city},           {"State", &r.state},
        {"PostalCode", &r.postalCode}, {"Country", &r.country}, {"Phone1", &r.phone1},
        {"Phone2", &r.phone2},   {"Phone3", &r.phone3},       {"PhoneIcon", &r.phoneIcon},
        {"Email", &r.email},     {"URL", &r.url},             {"Notes", &r.notes},
    };
    // The names match those in PhonebookRecord::Fields; each value is read with db.Field.
    for (const auto& [name, value] : fields) *value = db.Field(name);
    return r;
}

std::vector<std::string> WrapNotes(std::string_view notes, double width,
                                   const std::function<double(std::string_view)>& measure) {
    std::vector<std::string> printed;
    for (std::string_view rest : SplitLines(notes)) {
        // Each pass takes at least one character off the paragraph, since FittingStart gives at
        // least 1. The blank > 0 test keeps a leading blank from printing an empty line. For "aaa
        // bbb ccc" where 6 characters fit: "aaa bb" breaks at its blank and prints "aaa", then
        // "bbb" prints the same way, and "ccc" fits.
        while (measure(rest) > width) {
            const std::size_t fits = FittingStart(rest, width, measure);
            const auto blank = rest.substr(0, fits).rfind(' ');
            if (blank != std::string_view::npos && blank > 0) {
                printed.emplace_back(rest.substr(0, blank));
                rest.remove_prefix(blank + 1);
            } else {
                printed.emplace_back(rest.substr(0, fits));
                rest.remove_prefix(fits);
            }
        }
        printed.emplace_back(rest);
    }
    return printed;
}

void DrawRecordSheet(const RecordSheetFields& record, const std::string& longDate, SheetCanvas& canvas) {
    SheetWriter out(canvas);
    // The heading, two blank lines, the fields, one blank line, then the notes.
    DrawHeading(out, longDate);
    out.Blank(2);
    DrawFields(out, record);
    out.Blank();
    DrawNotes(out, record.notes);
}

}  // namespace phonebook
