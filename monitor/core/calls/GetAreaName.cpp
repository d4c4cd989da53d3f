#include "monitor/core/calls/GetAreaName.h"

#include "monitor/core/calls/TextBetween.h"
#include "monitor/core/calls/TextFit.h"

#include <fstream>
#include <iterator>

namespace calls {
namespace {

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string GetAreaName(const std::string& number, const std::string& folder) {
    const std::string unknown = "Unknown Name";
    if (number.size() != 10) return unknown;
    const std::string path = platform::folders::ResolveCaseBlind(folder, "NPA.txt");
    if (!platform::folders::FileExists(path)) return unknown;

    // A code counts only at the start of a line: the same three digits
    // inside another line (a place name, a longer code) name nothing.
    // Lines ended by LF alone still give one line's name, never the rest
    // of the file.
    const std::string text = "\n" + ReadWholeFile(path);
    std::string place = TextBetween(text, "\n" + number.substr(0, 3), "\n");
    if (!place.empty() && place.back() == '\r') place.pop_back();
    place = TrimBlanks(place);
    return place.empty() ? unknown : place;
}

}  // namespace calls
