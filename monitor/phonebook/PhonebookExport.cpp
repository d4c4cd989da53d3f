/*
 * Writes every undeleted record as one quoted CSV line, in the field order PhonebookRecord::Fields
 * gives, under a header of the same fields' column names. ExportCSV walks the database from its
 * first record, builds the whole text in memory, and only then writes it through a ReplacingFile
 * and commits it.
 */
#include "monitor/phonebook/PhonebookExport.h"

#include "common/DateTimeText.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "platform/ReplacingFile.h"

#include <cctype>

namespace phonebook {
namespace {

std::string ColumnName(const char* field) {
    std::string name = field;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // POSTALCODE and PREVCALL go out as ZIP and PHONE4, names the import also reads for those
    // fields.
    if (name == "POSTALCODE") return "ZIP";
    if (name == "PREVCALL") return "PHONE4";
    return name;
}

// CR dropped, LF as the currency sign, "," as "|".
std::string ExportForm(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\r') continue;
        if (c == '\n') out += '\xA4';
        else if (c == ',') out += '|';
        else out += c;
    }
    return out;
}

std::string ExportValue(const std::string& field, const std::string& stored) {
    if (field == "Notes" || field == "Address") return ExportForm(stored);
    // A PrevCall that reads as a date is exported empty; only a number goes out.
    if (field == "PrevCall") return LIB::ReadDateText(stored) ? "" : stored;
    if (field == "LastCall") {
        const auto date = LIB::ReadDateText(stored);
        // A readable LastCall goes out in the short date form; an unreadable one goes out as
        // stored.
        return date ? LIB::ShortDateText(*date) : stored;
    }
    return stored;
}

// A value's quotes doubled, as spreadsheets write them and the import
// reads them: a single one would end the value there.
std::string Quoted(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out;
}

std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (const auto& f : PhonebookRecord::Fields()) names.emplace_back(f.name);
    return names;
}

}  // namespace

std::string ExportHeaderLine() {
    std::string line;
    for (const auto& f : PhonebookRecord::Fields()) line += (line.empty() ? "" : ",") + ColumnName(f.name);
    return line;
}

std::string ExportLine(Database& db) {
    // Built once; db.Fields returns values in the order of names, so names[i] and values[i] belong
    // together.
    static const std::vector<std::string> names = FieldNames();
    const std::vector<std::string> values = db.Fields(names);
    std::string line;
    for (std::size_t i = 0; i < names.size(); ++i)
        line += (i ? ",\"" : "\"") + Quoted(ExportValue(names[i], values[i])) + "\"";
    return line;
}

std::optional<int> ExportCSV(Database& db, const std::string& path, std::string& error) {
    platform::ReplacingFile file(path);
    std::string text = ExportHeaderLine() + "\r\n";
    int count = 0;
    for (db.MoveFirst(); !db.Eof(); db.MoveNext()) {
        if (db.Deleted()) continue;
        text += ExportLine(db) + "\r\n";
        ++count;
    }
    // The file's open state is checked only here, after the text is built; on any failure nothing
    // is committed.
    if (!file.ok() || !file.Write(text) || !file.Commit()) {
        error = file.error();
        return std::nullopt;
    }
    return count;
}

}  // namespace phonebook
