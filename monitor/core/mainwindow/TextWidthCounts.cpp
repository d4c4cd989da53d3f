#include "monitor/core/mainwindow/TextWidthCounts.h"

namespace mainwindow {

void TextWidthCounts::CountWidth(int width, int rows) {
    auto at = rowsByWidth_.try_emplace(width, 0).first;
    at->second += rows;
    if (at->second <= 0) rowsByWidth_.erase(at);
}

void TextWidthCounts::Add(const std::string& text) {
    auto [at, added] = texts_.try_emplace(text);
    Entry& entry = at->second;
    ++entry.rows;
    if (!added) {
        if (entry.width >= 0) CountWidth(entry.width, 1);
        return;
    }
    unmeasured_.push_back(text);
    // While the list is not laid out (another view in front) nobody asks
    // for the width: texts that came and went are dropped from the queue.
    if (unmeasured_.size() > 2 * texts_.size() + 64) DropMeasured();
}

void TextWidthCounts::DropMeasured() {
    unmeasured_.clear();
    for (const auto& [text, entry] : texts_)
        if (entry.width < 0) unmeasured_.push_back(text);
}

void TextWidthCounts::Remove(const std::string& text) {
    const auto at = texts_.find(text);
    if (at == texts_.end()) return;
    Entry& entry = at->second;
    if (entry.width >= 0) CountWidth(entry.width, -1);
    // A text no row holds is forgotten, so the table never outgrows the list.
    if (--entry.rows <= 0) texts_.erase(at);
}

void TextWidthCounts::Clear() {
    texts_.clear();
    rowsByWidth_.clear();
    unmeasured_.clear();
}

void TextWidthCounts::Forget() {
    rowsByWidth_.clear();
    for (auto& held : texts_) held.second.width = -1;
    DropMeasured();
}

int TextWidthCounts::Widest(const Measure& measure) {
    for (const std::string& text : unmeasured_) {
        // A text removed meanwhile, or added again after it was, may stand
        // here twice or not be held any more.
        const auto at = texts_.find(text);
        if (at == texts_.end() || at->second.width >= 0) continue;
        at->second.width = measure(text);
        CountWidth(at->second.width, at->second.rows);
    }
    unmeasured_.clear();
    return rowsByWidth_.empty() ? -1 : rowsByWidth_.rbegin()->first;
}

}  // namespace mainwindow
