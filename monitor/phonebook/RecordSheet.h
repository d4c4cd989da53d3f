#pragma once
// One contact printed as a sheet: a dated heading, the stored fields as
// label and value lines, a rule and the notes wrapped to the page. The
// layout draws on a small canvas in inches, so any printer (or a PDF file)
// takes it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace phonebook {

class Database;

// The fields of a contact the sheet shows, as stored.
struct RecordSheetFields {
    std::string first, last, company, address, city, state, postalCode, country;
    std::string phone1, phone2, phone3, phoneIcon, email, url, notes;
};
// The current record's fields; throws DbError as the database does.
RecordSheetFields ReadSheetFields(Database& db);

struct SheetFont {
    std::string family = "Times New Roman";
    double points = 11;
    bool bold = false;
    bool underline = false;
};

// Where the sheet is drawn. Measures are inches from the printable area's
// top left corner; y is the top of a line.
class SheetCanvas {
public:
    virtual ~SheetCanvas() = default;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual double TextWidth(std::string_view text, const SheetFont& font) = 0;
    virtual double LineHeight(const SheetFont& font) = 0;
    // The width of one print column: the font's average character width.
    virtual double ColumnWidth(const SheetFont& font) = 0;
    virtual void DrawText(double x, double y, std::string_view text, const SheetFont& font) = 0;
    // A horizontal line under a line of the font's height.
    virtual void DrawRule(double x, double y, double width, const SheetFont& font) = 0;
    virtual void NewPage() = 0;
};

// Where the values stand, and where the heading's date starts.
inline constexpr double kSheetValueColumn = 1.2;  // inches
inline constexpr int kSheetHeadingColumn = 80;    // print columns
// The notes stop this far before the printable area's right edge.
inline constexpr double kSheetNotesMargin = 1.25;  // inches

// The notes as printed lines: a paragraph (split at line ends) that fits
// is one line; a longer one breaks at the last blank of its longest start
// that fits (the blank is not printed), or, when that start has no blank
// after its first character, just before the first character that does
// not fit, and the rest goes on as a paragraph of its own.
std::vector<std::string> WrapNotes(std::string_view notes, double width,
                                   const std::function<double(std::string_view)>& measure);

// Draws the whole sheet; phones go through the display mask. Lines whose
// value is empty are left out, except the name.
void DrawRecordSheet(const RecordSheetFields& record, const std::string& longDate, SheetCanvas& canvas);

}  // namespace phonebook
