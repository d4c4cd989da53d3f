#pragma once
// The keys of a window's buttons. A button answers its underlined letter
// (Alt+letter, from the "&" of its caption); Esc is given to the button that
// closes the window as a shortcut of its own, so the button keeps its letter.
class QAbstractButton;
class QWidget;

namespace platform {

// Esc presses button wherever the focus is in its window, while the button
// is shown and enabled.
void PressOnEscape(QAbstractButton* button);

// The enabled buttons of window answer their underlined letters before a
// menu bar does (the window's own or its owner's) where a menu title
// underlines the same letter: the letter a user sees under a button
// presses that button. While the button is disabled the menu has the key.
void ButtonLettersBeforeMenus(QWidget* window);

}  // namespace platform
