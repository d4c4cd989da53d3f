/*
 * Keeps one field's records sorted by (value hash, record number) in entries_, and each record's
 * current hash in hashOf_, so Set can find and remove a record's old entry without its old text.
 * Add appends in any order and Finish sorts once. After that, Set, Drop and Insert keep entries_
 * sorted, which the binary searches in Set and Candidates rely on.
 */
#include "monitor/phonebook/FieldIndex.h"

#include <algorithm>
#include <functional>

namespace phonebook {

std::uint64_t FieldIndex::Hash(std::string_view value) {
    const std::uint64_t hash = std::hash<std::string_view>{}(value);
    // A real hash of 0 is moved to 1, so 0 stays free to mean "not held" in hashOf_ and in Set.
    return hash == 0 ? 1 : hash;
}

void FieldIndex::Clear() {
    entries_.clear();
    hashOf_.clear();
}

void FieldIndex::Remember(RecordNo record, std::uint64_t hash) {
    const auto at = static_cast<std::size_t>(record);
    // The vector at least doubles, so records numbered upward one by one rarely reallocate; new
    // slots start at 0, meaning not held.
    if (hashOf_.size() <= at) hashOf_.resize(std::max(at + 1, hashOf_.size() * 2), 0);
    hashOf_[at] = hash;
}

void FieldIndex::Add(std::string_view value, RecordNo record) {
    if (value.empty()) return;
    const std::uint64_t hash = Hash(value);
    entries_.push_back({hash, record});
    Remember(record, hash);
}

// Set, Insert and Candidates binary-search entries_, so this must run before any of them.
void FieldIndex::Finish() { std::sort(entries_.begin(), entries_.end()); }

void FieldIndex::Set(RecordNo record, std::string_view value) {
    const auto at = static_cast<std::size_t>(record);
    const std::uint64_t old = at < hashOf_.size() ? hashOf_[at] : 0;
    const std::uint64_t now = value.empty() ? 0 : Hash(value);
    // Equal hashes, both 0 included, leave entries_ and hashOf_ as they are.
    if (old == now) return;
    if (old != 0) {
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{old, record});
        if (it != entries_.end() && *it == Entry{old, record}) entries_.erase(it);
    }
    if (now != 0) {
        const Entry entry{now, record};
        entries_.insert(std::lower_bound(entries_.begin(), entries_.end(), entry), entry);
    }
    Remember(record, now);
}

void FieldIndex::Insert(std::vector<std::pair<std::string, RecordNo>> values) {
    const auto held = static_cast<std::ptrdiff_t>(entries_.size());
    for (const auto& [value, record] : values) {
        if (value.empty()) continue;
        const std::uint64_t hash = Hash(value);
        entries_.push_back({hash, record});
        Remember(record, hash);
    }
    // Only the new tail is sorted, then merged with the part held before, which must already be in
    // order.
    std::sort(entries_.begin() + held, entries_.end());
    std::inplace_merge(entries_.begin(), entries_.begin() + held, entries_.end());
}

std::vector<RecordNo> FieldIndex::Candidates(std::string_view value, RecordNo after) const {
    std::vector<RecordNo> out;
    const std::uint64_t hash = Hash(value);
    // Searching past {hash, after} skips this hash's entries whose record is at or below after;
    // for example, after 7 gives records 8 and up.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), Entry{hash, after});
    for (; it != entries_.end() && it->hash == hash; ++it) out.push_back(it->record);
    return out;
}

}  // namespace phonebook
