/*
 * Splits the PC's serial bytes into whole commands. A partial command is held in pending_ between
 * calls, so a command split across two reads still comes out whole. The family given at
 * construction decides how every byte is treated.
 */
#include "tools/office-unit/PcCommandReader.h"

namespace officeunit {

std::vector<std::string> PcCommandReader::Take(const std::string& bytes) {
    std::vector<std::string> commands;
    for (const char c : bytes) {
        if (family_ == Family::Whozz)
            TakeWhozz(c, commands);
        else
            TakeComma(c, commands);
    }
    return commands;
}

// Trace of "VZ0315\r": V gives "V", Z gives "Z" and starts pending_, the digits are appended, and
// the CR gives "Z0315". A CR or LF outside a command is dropped, and an LF inside one is ignored.
void PcCommandReader::TakeWhozz(char c, std::vector<std::string>& commands) {
    if (!pending_.empty()) {
        if (c == '\r') {
            commands.push_back(pending_);
            pending_.clear();
        } else if (c != '\n') {
            pending_ += c;
        }
        return;
    }
    if (c == 'Z' || c == 'W' || c == 'N') {
        pending_ = std::string(1, c);
        if (c == 'Z') commands.push_back("Z");
        return;
    }
    if (c != '\r' && c != '\n') commands.push_back(std::string(1, c));
}

// "AT_C1\r\n" gives "AT_C1", with the LF ignored. A bare CR yields nothing because pending_ is
// empty.
void PcCommandReader::TakeComma(char c, std::vector<std::string>& commands) {
    if (c == '\r') {
        if (!pending_.empty()) commands.push_back(pending_);
        pending_.clear();
    } else if (c != '\n') {
        pending_ += c;
    }
}

}  // namespace officeunit
