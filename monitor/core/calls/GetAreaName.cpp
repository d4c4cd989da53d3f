#include "monitor/core/calls/GetAreaName.h"

#include "monitor/core/calls/TextBetween.h"
#include "monitor/core/calls/TextFit.h"
#include "platform/RegularFile.h"

namespace calls {

std::string GetAreaName(const std::string& number, const std::string& folder) {
    const std::string unknown = "Unknown Name";
    if (number.size() != 10) return unknown;
    const std::string path = platform::folders::ResolveCaseBlind(folder, "NPA.txt");
    const auto bytes = platform::ReadWholeFile(path);
    if (!bytes) return unknown;

    // A code counts only at the start of a line: the same three digits
    // inside another line (a place name, a longer code) name nothing.
    // Lines ended by LF alone still give one line's name, never the rest
    // of the file.
    const std::string text = "\n" + *bytes;
    std::string place = TextBetween(text, "\n" + number.substr(0, 3), "\n");
    if (!place.empty() && place.back() == '\r') place.pop_back();
    place = TrimBlanks(place);
    return place.empty() ? unknown : place;
}

}  // namespace calls
