#include "tests/monitor/phonebook/LargePhonebook.h"

#include "monitor/phonebook/PhonebookRecord.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace qvbench {

using namespace phonebook;

const DbFileLayout& ContactLayout() {
    static const DbFileLayout layout = [] {
        std::vector<FieldDef> fields;
        for (const auto& f : PhonebookRecord::Fields())
            fields.push_back({f.name, f.typeCode == 0 ? FieldType::Text : FieldType::Flag,
                              static_cast<std::uint32_t>(f.width)});
        return DbFileLayout(fields);
    }();
    return layout;
}

std::string ContactNumber(int i) { return std::to_string(5550000000LL + i * 7LL); }

void WriteLargePhonebook(const std::string& path, int records) {
    const DbFileLayout& layout = ContactLayout();
    const auto put = [&](std::string& record, const char* name, const std::string& value) {
        const int field = layout.FieldIndex(name);
        record.replace(layout.FieldOffset(field), layout.FieldSize(field), layout.EncodeField(field, value));
    };
    std::string file = layout.EncodeHeader(HeaderState{0, static_cast<std::uint64_t>(records), 1});
    for (int i = 0; i < records; ++i) {
        std::string record = layout.EmptyRecord();
        put(record, "First", "First" + std::to_string(i));
        put(record, "Last", "Last" + std::to_string(i));
        put(record, "Phone1", ContactNumber(i));
        if (i % 3 == 0) put(record, "Phone2", ContactNumber(i + records));
        if (i % 5 == 0) put(record, "PrevCall", ContactNumber(i + 2 * records));
        put(record, "Notes", std::string(200, 'n'));
        file += record;
    }
    std::ofstream(path, std::ios::binary) << file;
}

}  // namespace qvbench
