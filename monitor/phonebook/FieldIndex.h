#pragma once
// In-memory index of one field: which records hold a value, by the value's
// hash, so a lookup costs the same in a phonebook of any size. Hashes can
// collide; the caller checks each candidate's stored value. Empty values
// and deleted records are not indexed. The index remembers what it holds
// for each record, so a record another process changed is re-indexed from
// its new value alone.
#include "monitor/phonebook/DbFileLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace phonebook {

class FieldIndex {
public:
    void Clear();
    // Bulk building: Add in any order, each record once, then Finish once.
    void Add(std::string_view value, RecordNo record);
    void Finish();
    // Keeping a finished index current: the record now holds value (an
    // empty value, or Drop, takes it out).
    void Set(RecordNo record, std::string_view value);
    void Drop(RecordNo record) { Set(record, {}); }
    // Keeping a finished index current when many records the index does
    // not hold yet arrive at once (an import's batch): one merge, where a
    // Set for each would move the entries once each.
    void Insert(std::vector<std::pair<std::string, RecordNo>> values);
    // Candidates for value, in record order, after record `after`.
    std::vector<RecordNo> Candidates(std::string_view value, RecordNo after) const;

private:
    struct Entry {
        std::uint64_t hash;
        RecordNo record;
        bool operator<(const Entry& o) const { return hash != o.hash ? hash < o.hash : record < o.record; }
        bool operator==(const Entry& o) const = default;
    };
    // Never 0, which marks a record the index does not hold.
    static std::uint64_t Hash(std::string_view value);
    void Remember(RecordNo record, std::uint64_t hash);

    std::vector<Entry> entries_;
    std::vector<std::uint64_t> hashOf_;  // by record number
};

}  // namespace phonebook
