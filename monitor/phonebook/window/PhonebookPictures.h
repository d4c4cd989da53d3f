#pragma once
// The small pictures of the phonebook window: the four kinds of phone
// beside the numbers, the envelope beside the e-mail address and the globe
// beside the web address. Drawn here, so they look the same on every
// desktop theme.
#include "monitor/phonebook/PhoneIcons.h"

#include <QPixmap>

namespace phonebookwindow {

inline constexpr int kPictureSize = 20;  // pixels

QPixmap PhonePicture(phonebook::PhoneKind kind);
QPixmap MailPicture();
QPixmap WebPicture();

}  // namespace phonebookwindow
