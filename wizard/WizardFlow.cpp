/*
 * Sets the order of the wizard's pages and the checks that hold the user on a page until it is
 * answered. Next goes Lines, Unit, Phonebook, Finished and stays at Finished. Back goes the other
 * way and stays at Lines. PageGuard turns a missing answer into a critical box with one OK button,
 * which the window shows.
 */
#include "wizard/WizardFlow.h"

namespace wizard {
namespace {

platform::BoxRequest Critical(const std::string& title, const std::string& text) {
    return platform::BoxRequest{title, text, platform::Buttons::OK, platform::Icon::Critical};
}

}  // namespace

WizardPage NextPage(WizardPage page) {
    switch (page) {
        case WizardPage::Lines: return WizardPage::Unit;
        case WizardPage::Unit: return WizardPage::Phonebook;
        case WizardPage::Phonebook:
        case WizardPage::Finished: return WizardPage::Finished;
    }
    // Reached only by a value that is none of the four named pages, and that value goes to the
    // last page.
    return WizardPage::Finished;
}

WizardPage PreviousPage(WizardPage page) {
    switch (page) {
        case WizardPage::Finished: return WizardPage::Phonebook;
        case WizardPage::Phonebook: return WizardPage::Unit;
        case WizardPage::Unit:
        case WizardPage::Lines: return WizardPage::Lines;
    }
    return WizardPage::Lines;
}

// Only the Lines and Unit pages have guards. Phonebook and Finished always let the user go on.
std::optional<platform::BoxRequest> PageGuard(WizardPage page, const WizardAnswers& answers) {
    if (page == WizardPage::Lines && !answers.lines)
        return Critical("Hardware Options", "You must indicate how many lines you are monitoring!");
    if (page != WizardPage::Unit) return std::nullopt;
    // A model is needed even when the unit is not attached, but a port only when it is. An
    // Ethernet model with its box cleared gets through with no port.
    if (!answers.model)
        return Critical("Hardware Wizard",
                        "You must choose the CID Box model\r\neven if configuring a network client.\r\n");
    // "<none>" is a choice: a unit that is attached but not yet cabled.
    if (answers.attached && !answers.port)
        return Critical("Hardware Options", "You must select the serial port!");
    return std::nullopt;
}

}  // namespace wizard
