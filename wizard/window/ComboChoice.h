#pragma once
// A drop-down list shows its prompt ("Lines", "Com Port") until the user
// picks an entry; only a picked entry counts as an answer.
#include "platform/AnsiText.h"

#include <QComboBox>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace wizard {

inline void FillChoices(QComboBox* list, const std::vector<std::string>& entries,
                        const std::string& prompt) {
    for (const auto& entry : entries) list->addItem(platform::FromAnsi(entry));
    list->setPlaceholderText(platform::FromAnsi(prompt));
    list->setCurrentIndex(-1);
}

inline std::optional<std::string> ChosenText(const QComboBox* list) {
    if (list->currentIndex() < 0) return std::nullopt;
    return platform::ToAnsi(list->currentText());
}

}  // namespace wizard
