#pragma once
// A drop-down list shows its prompt ("Lines", "Com Port") until the user
// picks an entry; only a picked entry counts as an answer. Opened, it shows
// a normal number of entries and scrolls the rest (the desktop style would
// stretch a long list from the top of the screen to the bottom).
#include "platform/AnsiText.h"

#include <QComboBox>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace wizard {

inline void ScrollingList(QComboBox* list) { list->setStyleSheet(QStringLiteral("combobox-popup: 0;")); }

inline void FillChoices(QComboBox* list, const std::vector<std::string>& entries,
                        const std::string& prompt) {
    ScrollingList(list);
    for (const auto& entry : entries) list->addItem(platform::FromAnsi(entry));
    list->setPlaceholderText(platform::FromAnsi(prompt));
    list->setCurrentIndex(-1);
}

inline std::optional<std::string> ChosenText(const QComboBox* list) {
    if (list->currentIndex() < 0) return std::nullopt;
    return platform::ToAnsi(list->currentText());
}

}  // namespace wizard
