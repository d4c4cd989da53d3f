/*
 * Trims the name of blanks, then splits it at the first blank. AtSecondBlankOfThree splits instead
 * at the blank that ends the word after the first blank, when such a blank exists.
 */
#include "monitor/phonebook/CallerNameSplit.h"

namespace phonebook {
namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

CallerNameParts SplitCallerName(const std::string& name, NameSplit rule) {
    const std::string whole = Trim(name);
    const auto blank = whole.find(' ');
    // "Al" gives first " " and last "Al", while "A" gives last "".
    if (blank == std::string::npos) return {" ", whole.size() < 2 ? "" : whole};
    std::size_t split = blank;
    if (rule == NameSplit::AtSecondBlankOfThree) {
        // Runs of blanks are skipped, so "John  Q Public" still splits after "Q".
        const auto restStart = whole.find_first_not_of(' ', blank);
        const auto second = whole.find(' ', restStart);
        if (second != std::string::npos) split = second;
    }
    return {Trim(whole.substr(0, split)), Trim(whole.substr(split + 1))};
}

}  // namespace phonebook
