#pragma once
// The one layout check every window passes: each visible label, button,
// check box, option button, combo box, list, heading, tab, menu title and
// toolbar button shows its whole text (nothing elided, clipped or pushed
// into an overflow menu), lies inside its parent, and overlaps no visible
// sibling unless the window stacks the two on purpose.
//
//     window.show();
//     EXPECT_THAT(platform::testing::LayoutFaults(window), IsEmpty());
//
// Each fault is one readable line naming the control by its class, object
// name and text, e.g.
//     QLabel "Number of phone lines:" cuts its text: needs 141x14 px, has 123x14
#include <string>
#include <vector>

class QWidget;

namespace platform::testing {

// Two controls that lie over one another on purpose, each named by its
// object name or by its text as shown (without the "&" of a mnemonic).
struct IntendedOverlap {
    std::string first;
    std::string second;
};

struct LayoutRules {
    std::vector<IntendedOverlap> overlaps;
};

// The faults of a shown window (a window that is not shown is one fault:
// its controls have no place yet). Empty when there are none.
std::vector<std::string> LayoutFaults(const QWidget& window, const LayoutRules& rules = {});

}  // namespace platform::testing
