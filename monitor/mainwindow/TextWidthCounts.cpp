#include "monitor/mainwindow/TextWidthCounts.h"

namespace mainwindow {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TextWidthCounts::TextWidthCounts(Texts everyText) : everyText_(std::move(everyText)), byPattern_(true) {}

std::string_view TextWidthCounts::Key(std::string_view text) {
    if (!byPattern_) return text;
    key_.assign(text);
    for (char& c : key_)
        if (IsDigit(c)) c = standIn_[static_cast<std::size_t>(c - '0')];
    return key_;
}

void TextWidthCounts::CountWidth(int width, int rows) {
    auto at = rowsByWidth_.try_emplace(width, 0).first;
    at->second += rows;
    if (at->second <= 0) rowsByWidth_.erase(at);
}

void TextWidthCounts::Add(std::string_view text) {
    const std::string_view key = Key(text);
    Entry* entry = last_ != nullptr && key == lastKey_ ? last_ : nullptr;
    if (entry == nullptr) {
        const auto at = texts_.find(key);
        if (at != texts_.end()) entry = &at->second;
    }
    const bool added = entry == nullptr;
    if (added) {
        entry = &texts_.emplace(std::string(key), Entry{1, -1, byPattern_ ? std::string(text) : std::string()})
                     .first->second;
        unmeasured_.emplace_back(key);
    } else {
        ++entry->rows;
        if (entry->width >= 0) CountWidth(entry->width, 1);
    }
    // Entries stay where they are as the table grows; only Remove and
    // Clear let one go.
    if (entry != last_) {
        last_ = entry;
        lastKey_.assign(key);
    }
    // While the list is not laid out (another view in front) nobody asks
    // for the width: texts that came and went are dropped from the queue.
    if (added && unmeasured_.size() > 2 * texts_.size() + 64) DropMeasured();
}

void TextWidthCounts::DropMeasured() {
    unmeasured_.clear();
    for (const auto& [text, entry] : texts_)
        if (entry.width < 0) unmeasured_.push_back(text);
}

void TextWidthCounts::Remove(std::string_view text) {
    const auto at = texts_.find(Key(text));
    if (at == texts_.end()) return;
    Entry& entry = at->second;
    if (entry.width >= 0) CountWidth(entry.width, -1);
    // A text no row holds is forgotten, so the table never outgrows the list.
    if (--entry.rows > 0) return;
    if (&entry == last_) last_ = nullptr;
    texts_.erase(at);
}

void TextWidthCounts::Clear() {
    last_ = nullptr;
    texts_.clear();
    rowsByWidth_.clear();
    unmeasured_.clear();
}

void TextWidthCounts::Forget() {
    rowsByWidth_.clear();
    for (auto& held : texts_) held.second.width = -1;
    DropMeasured();
    standInsSettled_ = false;
    besideChecked_.reset();
}

void TextWidthCounts::Recount() {
    Clear();
    everyText_([this](std::string_view text) { Add(text); });
}

bool TextWidthCounts::SettleStandIns(const Measure& measure) {
    if (standInsSettled_) return true;
    standInsSettled_ = true;
    besideChecked_.reset();
    // A digit alone and beside every digit, either side.
    std::array<int, 10> alone{};
    std::array<std::array<int, 10>, 10> pair{};
    for (int d = 0; d < 10; ++d) {
        alone[static_cast<std::size_t>(d)] = measure(std::string(1, static_cast<char>('0' + d)));
        for (int e = 0; e < 10; ++e)
            pair[static_cast<std::size_t>(d)][static_cast<std::size_t>(e)] =
                measure({static_cast<char>('0' + d), static_cast<char>('0' + e)});
    }
    const auto alike = [&](std::size_t a, std::size_t b) {
        if (alone[a] != alone[b] || pair[a] != pair[b]) return false;
        for (std::size_t e = 0; e < 10; ++e)
            if (pair[e][a] != pair[e][b]) return false;
        return true;
    };
    std::array<char, 10> standIn{};
    for (std::size_t d = 0; d < 10; ++d) {
        standIn[d] = static_cast<char>('0' + d);
        for (std::size_t s = 0; s < d; ++s)
            if (alike(s, d)) {
                standIn[d] = standIn[s];
                break;
            }
    }
    if (standIn == standIn_) return true;
    standIn_ = standIn;
    Recount();
    return false;
}

bool TextWidthCounts::BesideDigitsAlike(char c, bool digitAfter, const Measure& measure) {
    const std::size_t at = static_cast<unsigned char>(c) * 2u + (digitAfter ? 1u : 0u);
    if (besideChecked_[at]) return besideAlike_[at];
    bool alike = true;
    for (int d = 0; d < 10 && alike; ++d) {
        const char digit = static_cast<char>('0' + d);
        const char standIn = standIn_[static_cast<std::size_t>(d)];
        if (standIn == digit) continue;
        const std::string text = digitAfter ? std::string{c, digit} : std::string{digit, c};
        const std::string pattern = digitAfter ? std::string{c, standIn} : std::string{standIn, c};
        alike = measure(text) == measure(pattern);
    }
    besideChecked_[at] = true;
    besideAlike_[at] = alike;
    return alike;
}

int TextWidthCounts::EntryWidth(const std::string& key, const Entry& entry, const Measure& measure) {
    if (!byPattern_) return measure(key);
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (!IsDigit(key[i])) continue;
        if (i > 0 && !IsDigit(key[i - 1]) && !BesideDigitsAlike(key[i - 1], true, measure)) return -1;
        if (i + 1 < key.size() && !IsDigit(key[i + 1]) && !BesideDigitsAlike(key[i + 1], false, measure)) return -1;
    }
    // A real text of the rows is measured; its pattern must agree, or the
    // font shapes more than neighbouring pairs.
    const int width = measure(entry.sample);
    return entry.sample == key || measure(key) == width ? width : -1;
}

int TextWidthCounts::Widest(const Measure& measure) {
    if (byPattern_) SettleStandIns(measure);
    for (std::size_t i = 0; i < unmeasured_.size(); ++i) {
        // A text removed meanwhile, or added again after it was, may stand
        // here twice or not be held any more.
        const auto at = texts_.find(unmeasured_[i]);
        if (at == texts_.end() || at->second.width >= 0) continue;
        const int width = EntryWidth(at->first, at->second, measure);
        if (width < 0) {
            // This font draws digits apart here: every text counts by itself.
            byPattern_ = false;
            Recount();
            return Widest(measure);
        }
        at->second.width = width;
        CountWidth(width, at->second.rows);
    }
    unmeasured_.clear();
    return rowsByWidth_.empty() ? -1 : rowsByWidth_.rbegin()->first;
}

}  // namespace mainwindow
