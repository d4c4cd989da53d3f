#include "reports/generator/walker/SortTheFile.h"

#include <algorithm>

namespace SortHashSearch {

void SortStrings(std::vector<std::string_view>& items) {
    // string_view compares with the byte values taken unsigned.
    std::stable_sort(items.begin(), items.end());
}

}  // namespace SortHashSearch

std::string SortLines(std::string_view text) {
    std::vector<std::string_view> items;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find("\r\n", start);
        items.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) break;
        start = at + 2;
    }
    SortHashSearch::SortStrings(items);
    std::string joined;
    joined.reserve(text.size() + 2);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined += "\r\n";
        joined += items[i];
    }
    // The empty pieces sort first and leave bare line breaks at the front.
    const std::size_t first = joined.find_first_not_of("\r\n");
    joined.erase(0, first == std::string::npos ? joined.size() : first);
    if (joined.size() < 2 || joined.compare(joined.size() - 2, 2, "\r\n") != 0) joined += "\r\n";
    return joined;
}

std::string SortTheFile(const cFastCat& lines) { return SortLines(lines.Value()); }
