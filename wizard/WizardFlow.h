#pragma once
// The wizard's pages, the answers gathered on them and the guards that keep
// a page in front until it is answered. No window here: the window reads
// its controls into WizardAnswers and asks these functions.
#include "platform/MessageBoxes.h"
#include "wizard/UnitModels.h"

#include <optional>
#include <string>

namespace wizard {

// The numbers are the page frames' indexes, which the order follows.
enum class WizardPage { Lines = 1, Unit = 4, Phonebook = 6, Finished = 7 };

// Phonebook choice as [PhoneBook] UseOutLook stores it.
inline constexpr int kOwnPhonebook = 0;
inline constexpr int kOutlookPhonebook = -1;

struct WizardAnswers {
    std::optional<std::string> lines;  // the chosen entry, "1" to "96"
    std::optional<UnitModel> model;
    bool attached = true;              // the unit hangs on this PC
    std::optional<std::string> port;   // the chosen entry, "<none>" included
    int phonebook = kOwnPhonebook;
};

WizardPage NextPage(WizardPage page);
WizardPage PreviousPage(WizardPage page);

// The box that stops Next on this page, or nothing when the page may be left.
std::optional<platform::BoxRequest> PageGuard(WizardPage page, const WizardAnswers& answers);

}  // namespace wizard
