/*
 * Builds benchmark data by writing it straight into the file layout instead of going through the
 * database. ContactLayout turns the phonebook's field list into that layout once.
 * WriteLargePhonebook fills empty records field by field at the layout's offsets with the numbers
 * ContactNumber gives. OfficeImportFile makes the comma list that WritePlainRecords splits column
 * by column and writes record by record. Both writers encode the header from a HeaderState whose
 * middle value is the record count.
 */
#include "tests/monitor/phonebook/LargePhonebook.h"

#include "monitor/phonebook/PhonebookRecord.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace qvbench {

using namespace phonebook;

const DbFileLayout& ContactLayout() {
    // Built on the first call and kept for the life of the program; a field with type code 0
    // becomes text, any other code a flag, sized by the field's width.
    static const DbFileLayout layout = [] {
        std::vector<FieldDef> fields;
        for (const auto& f : PhonebookRecord::Fields())
            fields.push_back({f.name, f.typeCode == 0 ? FieldType::Text : FieldType::Flag,
                              static_cast<std::uint32_t>(f.width)});
        return DbFileLayout(fields);
    }();
    return layout;
}

// Steps of 7 keep each index's number distinct, e.g. i = 2 gives 5550000014.
std::string ContactNumber(int i) { return std::to_string(5550000000LL + i * 7LL); }

void WriteLargePhonebook(const std::string& path, int records) {
    const DbFileLayout& layout = ContactLayout();
    const auto put = [&](std::string& record, const char* name, const std::string& value) {
        const int field = layout.FieldIndex(name);
        record.replace(layout.FieldOffset(field), layout.FieldSize(field), layout.EncodeField(field, value));
    };
    // The record count is known before any record is built, so the header is encoded first and the
    // whole file goes out in one stream.
    std::string file = layout.EncodeHeader(HeaderState{0, static_cast<std::uint64_t>(records), 1});
    for (int i = 0; i < records; ++i) {
        std::string record = layout.EmptyRecord();
        put(record, "First", "First" + std::to_string(i));
        put(record, "Last", "Last" + std::to_string(i));
        put(record, "Phone1", ContactNumber(i));
        // Phone2 and PrevCall use indexes from records and from 2 * records on, so no contact's
        // second or fourth number equals any contact's Phone1.
        if (i % 3 == 0) put(record, "Phone2", ContactNumber(i + records));
        if (i % 5 == 0) put(record, "PrevCall", ContactNumber(i + 2 * records));
        put(record, "Notes", std::string(200, 'n'));
        file += record;
    }
    std::ofstream(path, std::ios::binary) << file;
}

std::string OfficeImportFile(int records) {
    static const char* const kFirst[] = {"Mary", "John", "Ana", "Wei", "Fatima", "Pierre", "Olga", "Sam"};
    static const char* const kCity[] = {"Springfield", "Riverside", "Franklin", "Greenville", "Bristol"};
    std::string file = "FIRST,LAST,COMPANY,ADDRESS,CITY,STATE,ZIP,PHONE1,PHONE2,EMAIL,NOTES\r\n";
    for (int i = 0; i < records; ++i) {
        const std::string first = kFirst[i % 8];
        const std::string last = "Lastname" + std::to_string(i);
        // The street is quoted because it holds a comma; an empty Phone2 or note leaves two commas
        // in a row.
        file += first + "," + last + ",Company " + std::to_string(i % 997) + " Ltd,\"" + std::to_string(1 + i % 400) +
                " Main Street, Suite " + std::to_string(i % 50) + "\"," + kCity[i % 5] + ",NY," +
                std::to_string(10000 + i % 89999) + "," + ContactNumber(i) + "," +
                (i % 3 == 0 ? ContactNumber(i + records) : std::string()) + "," + first + "." + last +
                "@example.com," + (i % 4 == 0 ? "Prefers calls before noon" : "") + "\r\n";
    }
    return file;
}

int WritePlainRecords(const std::string& path, const std::string& text) {
    static const char* const kColumns[] = {"First", "Last",   "Company", "Address", "City", "State",
                                           "PostalCode", "Phone1", "Phone2", "Email", "Notes"};
    const DbFileLayout& layout = ContactLayout();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    std::uint64_t count = 0;
    bool written = ::pwrite(fd, layout.EncodeHeader(HeaderState{}).data(), layout.headerSize(), 0) >= 0;
    // Starts after the header row; each record ends at the next CRLF.
    for (std::size_t at = text.find('\n') + 1; written && at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        std::string record = layout.EmptyRecord();
        std::size_t column = 0;
        for (std::size_t p = at; p <= end && column < std::size(kColumns); ++column) {
            const bool quoted = text[p] == '"';
            // A quoted column stops just past its closing quote, and the substring then drops both
            // quotes, so stop - p - 2 is the street's length; p = stop + 1 steps over the
            // following comma, and p <= end lets an empty last column be stored.
            const std::size_t stop = quoted ? text.find('"', p + 1) + 1 : std::min(text.find(',', p), end);
            const int field = layout.FieldIndex(kColumns[column]);
            record.replace(layout.FieldOffset(field), layout.FieldSize(field),
                           layout.EncodeField(field, text.substr(p + quoted, stop - p - 2 * quoted)));
            p = stop + 1;
        }
        written = ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
        // Counts only records whose write took every byte; a short write ends the loop.
        count += written ? 1 : 0;
        at = end + 2;
    }
    const std::string header = layout.EncodeHeader(HeaderState{0, count, 1});
    written = ::pwrite(fd, header.data(), header.size(), 0) >= 0 && written;
    ::close(fd);
    // Any failed write, the final header's included, returns 0 rather than a partial count.
    return written ? static_cast<int>(count) : 0;
}

}  // namespace qvbench
