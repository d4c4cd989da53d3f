#pragma once
// A settings file of a given size: the real sections after a section of
// junk keys, so that every key read has to get past the junk.
#include <string>

namespace settingstest {

inline std::string HugeSettingsFile(std::size_t bytes) {
    std::string text = "[Junk]\r\n";
    for (int i = 0; text.size() < bytes; ++i)
        text += "Key" + std::to_string(i) + "=value of an old tool nobody runs any more, line " +
                std::to_string(i) + "\r\n";
    text += "[Ports]\r\nDrolmHardware= 4\r\nHardwareName=Whozz Calling 4 or 8\r\nActiveLines=8\r\n"
            "DrolmPort=3\r\n\r\n[Network]\r\nDrolm_Attached=1\r\n";
    return text;
}

}  // namespace settingstest
