#pragma once
// The commands a PC sends a serial unit, cut from the bytes as they come:
// a Whozz Calling unit takes single letters, and "Z", "W" and "N" commands
// that run to a CR; a Rochelle or YES Identifier takes AT commands ended
// by CR.
#include "tools/office-unit/UnitModels.h"

#include <string>
#include <vector>

namespace officeunit {

class PcCommandReader {
public:
    explicit PcCommandReader(Family family) : family_(family) {}
    // The commands the bytes complete, in order. A Whozz clock command is
    // also told as it begins ("Z" alone), so a day can act inside it.
    std::vector<std::string> Take(const std::string& bytes);
    // The PC went away: a half command is gone with it.
    void Forget() { pending_.clear(); }

private:
    void TakeWhozz(char c, std::vector<std::string>& commands);
    void TakeComma(char c, std::vector<std::string>& commands);

    Family family_;
    std::string pending_;
};

}  // namespace officeunit
