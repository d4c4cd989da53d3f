/*
 * Checks the wizard's page logic without a window: the order NextPage and PreviousPage walk, the
 * message box PageGuard returns for an unanswered page, and the writes PlanFinish builds from the
 * answers. Most cases start from Complete() and change one field. Writes are flattened to
 * "[section] key=value" strings, so a whole plan is compared at once, order included.
 */
#include "wizard/WizardFlow.h"
#include "wizard/WizardSettings.h"

#include <gtest/gtest.h>

namespace {

using wizard::WizardAnswers;
using wizard::WizardPage;

const wizard::UnitModel kSerial{"Whozz Calling 4 or 8", 4};
const wizard::UnitModel kEthernet{"Whozz Calling 2 Ethernet", 3};

// A filled-in set of answers; each guard case below changes one field of it before asking
// PageGuard.
WizardAnswers Complete() {
    WizardAnswers a;
    a.lines = "4";
    a.model = kSerial;
    a.port = "2";
    return a;
}

TEST(WizardFlow, PagesRunForwardAndBackInTheirOrder) {
    EXPECT_EQ(wizard::NextPage(WizardPage::Lines), WizardPage::Unit);
    EXPECT_EQ(wizard::NextPage(WizardPage::Unit), WizardPage::Phonebook);
    EXPECT_EQ(wizard::NextPage(WizardPage::Phonebook), WizardPage::Finished);
    EXPECT_EQ(wizard::PreviousPage(WizardPage::Finished), WizardPage::Phonebook);
    EXPECT_EQ(wizard::PreviousPage(WizardPage::Phonebook), WizardPage::Unit);
    EXPECT_EQ(wizard::PreviousPage(WizardPage::Unit), WizardPage::Lines);
    // Going back from the first page stays on it rather than wrapping round.
    EXPECT_EQ(wizard::PreviousPage(WizardPage::Lines), WizardPage::Lines);
}

struct GuardCase {
    const char* name;
    WizardPage page;
    void (*change)(WizardAnswers&);
    const char* title;  // nullptr: the page may be left
    const char* text;
};

TEST(WizardFlow, GuardsStopAnUnansweredPage) {
    const GuardCase cases[] = {
        {"no line count", WizardPage::Lines, [](WizardAnswers& a) { a.lines.reset(); },
         "Hardware Options", "You must indicate how many lines you are monitoring!"},
        {"line count", WizardPage::Lines, [](WizardAnswers&) {}, nullptr, nullptr},
        {"no model", WizardPage::Unit, [](WizardAnswers& a) { a.model.reset(); }, "Hardware Wizard",
         "You must choose the CID Box model\r\neven if configuring a network client.\r\n"},
        {"attached without port", WizardPage::Unit, [](WizardAnswers& a) { a.port.reset(); },
         "Hardware Options", "You must select the serial port!"},
        {"attached on <none>", WizardPage::Unit, [](WizardAnswers& a) { a.port = "<none>"; },
         nullptr, nullptr},
        {"not attached needs no port", WizardPage::Unit,
         [](WizardAnswers& a) { a.attached = false; a.port.reset(); }, nullptr, nullptr},
        {"phonebook page has no guard", WizardPage::Phonebook,
         [](WizardAnswers& a) { a = WizardAnswers{}; }, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        WizardAnswers answers = Complete();
        c.change(answers);
        const auto box = wizard::PageGuard(c.page, answers);
        if (c.title == nullptr) {
            // An empty result means the page may be left.
            EXPECT_FALSE(box) << c.name;
            continue;
        }
        // ASSERT rather than EXPECT, so that box is never dereferenced when PageGuard returned
        // nothing.
        ASSERT_TRUE(box) << c.name;
        EXPECT_EQ(box->title, c.title) << c.name;
        EXPECT_EQ(box->text, c.text) << c.name;
        EXPECT_EQ(box->icon, platform::Icon::Critical) << c.name;
        EXPECT_EQ(box->buttons, platform::Buttons::OK) << c.name;
    }
}

std::vector<std::string> Keys(const wizard::FinishPlan& plan) {
    std::vector<std::string> keys;
    // For example, a write of section Ports, key ActiveLines and value 4 becomes "[Ports]
    // ActiveLines=4".
    for (const auto& w : plan.writes) keys.push_back("[" + w.section + "] " + w.key + "=" + w.value);
    return keys;
}

TEST(WizardFlow, FinishWritesTheKeysInOrder) {
    WizardAnswers a = Complete();
    // The port list's entry "3 - /dev/ttyS2 - Busy" is expected to be written as DrolmPort=3, its
    // leading number alone.
    a.port = "3 - /dev/ttyS2 - Busy";
    a.phonebook = wizard::kOutlookPhonebook;
    EXPECT_EQ(Keys(wizard::PlanFinish(a)),
              (std::vector<std::string>{"[Network] Drolm_Attached=1", "[Ports] DrolmHardware= 4",
                                        "[Ports] HardwareName=Whozz Calling 4 or 8",
                                        "[Ports] DrolmPort=3", "[Ports] ActiveLines=4",
                                        "[PhoneBook] UseOutLook=-1"}));
}

TEST(WizardFlow, FinishLeavesOutWhatWasNotChosen) {
    WizardAnswers a;
    a.model = kEthernet;
    a.attached = false;
    // With no line count, port or phonebook chosen, ActiveLines and DrolmPort are left out and
    // UseOutLook is written as 0.
    EXPECT_EQ(Keys(wizard::PlanFinish(a)),
              (std::vector<std::string>{"[Network] Drolm_Attached=0", "[Ports] DrolmHardware= 3",
                                        "[Ports] HardwareName=Whozz Calling 2 Ethernet",
                                        "[PhoneBook] UseOutLook=0"}));
    // "<none>" goes in as its first character, which the monitor reads as port 0.
    a.port = "<none>";
    // Index 3 is where DrolmPort falls, after the Network key and the two hardware keys.
    EXPECT_EQ(Keys(wizard::PlanFinish(a))[3], "[Ports] DrolmPort=<");
}

TEST(WizardFlow, FinishWithoutModelStopsBeforeAnyWrite) {
    WizardAnswers a = Complete();
    a.model.reset();
    const auto plan = wizard::PlanFinish(a);
    // ASSERT so that stop is never read when PlanFinish set none.
    ASSERT_TRUE(plan.stop);
    EXPECT_EQ(plan.stop->text, "Hardware type needs to be identified");
    EXPECT_EQ(plan.stop->title, "Wizard");
    EXPECT_TRUE(plan.writes.empty());
}

}  // namespace
