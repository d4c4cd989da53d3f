#pragma once
// The check of a window's underlined letters: no two of its shown
// controls (buttons, check boxes, option buttons, labels of a control,
// group boxes with a box, tabs, menu titles) underline the same letter,
// so each Alt+letter has one meaning, and each button's underlined letter
// presses it (no other shortcut took the letter's place).
//
//     EXPECT_THAT(platform::testing::KeyFaults(window), IsEmpty());
//
// Each fault is one readable line, e.g.
//     Alt+S is underlined twice: QPushButton cUpdate "&Save", menu title "&Search"
#include <string>
#include <vector>

class QWidget;

namespace platform::testing {

// Two captions (as written, with their "&") that a window lets share a
// letter on purpose: a menu title and a button the window gives the key
// to while it is enabled (platform/ButtonKeys.h).
struct SharedLetter {
    std::string first;
    std::string second;
};

std::vector<std::string> KeyFaults(const QWidget& window, const std::vector<SharedLetter>& shared = {});

}  // namespace platform::testing
