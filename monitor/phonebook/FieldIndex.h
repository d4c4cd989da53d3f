#pragma once
// In-memory index of one field: which records hold a value, by the value's
// hash, so a lookup costs the same in a phonebook of any size. Hashes can
// collide; the caller checks each candidate's stored value. Empty values
// and deleted records are not indexed.
#include "monitor/phonebook/DbFileLayout.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace phonebook {

class FieldIndex {
public:
    void Clear() { entries_.clear(); }
    // Bulk building: Add in any order, then Finish once.
    void Add(std::string_view value, RecordNo record);
    void Finish();
    // Keeping a finished index current.
    void Insert(std::string_view value, RecordNo record);
    void Remove(std::string_view value, RecordNo record);
    // Candidates for value, in record order, after record `after`.
    std::vector<RecordNo> Candidates(std::string_view value, RecordNo after) const;

private:
    struct Entry {
        std::uint64_t hash;
        RecordNo record;
        bool operator<(const Entry& o) const { return hash != o.hash ? hash < o.hash : record < o.record; }
        bool operator==(const Entry& o) const = default;
    };
    static std::uint64_t Hash(std::string_view value);

    std::vector<Entry> entries_;
};

}  // namespace phonebook
