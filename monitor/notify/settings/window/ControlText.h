#pragma once
// The settings dialog's controls as the settings file's text: what Apply
// stores and what it gives the running program.
#include "platform/AnsiText.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QString>

#include <cctype>
#include <string>

namespace settingsdialog {

inline std::string Trimmed(const QString& text) { return platform::ToAnsi(text.trimmed()); }

// Every character but the digits removed ("5s" gives "5").
inline std::string DigitsOf(const QString& text) {
    std::string digits;
    for (char c : platform::ToAnsi(text))
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return digits;
}

inline std::string Flag(bool on) { return on ? "1" : "0"; }
inline std::string Flag(const QAbstractButton* box) { return Flag(box->isChecked()); }
// A frame's caption box.
inline std::string Flag(const QGroupBox* frame) { return Flag(frame->isChecked()); }

}  // namespace settingsdialog
