#include "monitor/phonebook/FieldIndex.h"

#include <algorithm>
#include <functional>

namespace phonebook {

std::uint64_t FieldIndex::Hash(std::string_view value) { return std::hash<std::string_view>{}(value); }

void FieldIndex::Add(std::string_view value, RecordNo record) {
    if (!value.empty()) entries_.push_back({Hash(value), record});
}

void FieldIndex::Finish() { std::sort(entries_.begin(), entries_.end()); }

void FieldIndex::Insert(std::string_view value, RecordNo record) {
    if (value.empty()) return;
    const Entry entry{Hash(value), record};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry);
    if (at == entries_.end() || !(*at == entry)) entries_.insert(at, entry);
}

void FieldIndex::Remove(std::string_view value, RecordNo record) {
    if (value.empty()) return;
    const Entry entry{Hash(value), record};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry);
    if (at != entries_.end() && *at == entry) entries_.erase(at);
}

std::vector<RecordNo> FieldIndex::Candidates(std::string_view value, RecordNo after) const {
    std::vector<RecordNo> out;
    const std::uint64_t hash = Hash(value);
    auto it = std::upper_bound(entries_.begin(), entries_.end(), Entry{hash, after});
    for (; it != entries_.end() && it->hash == hash; ++it) out.push_back(it->record);
    return out;
}

}  // namespace phonebook
