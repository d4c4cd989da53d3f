#pragma once
// The desktop's style, except that the menu bar's and the toolbars'
// extension buttons (shown when the bar is too narrow for its entries)
// show the set's own arrows. The style's arrows are image files, and
// reading the first of them has every image format plugin of the system
// opened and asked in turn whether it reads the file: five shared objects
// loaded while the main window is made, and kept for the whole run, for a
// button that is seldom shown.
namespace icons {

// Makes that style the application's; a program calls it before its
// first window.
void UsePictureStyle();

}  // namespace icons
