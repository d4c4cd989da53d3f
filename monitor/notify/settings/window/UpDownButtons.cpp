/*
 * Two arrow buttons, stacked without gaps beside a line edit; each click, repeated while a button
 * is held, steps the edit's number by one. Step reads the edit's digits, adds the step and writes
 * the result back clamped to 0..999, and leaves a disabled edit untouched.
 */
#include "monitor/notify/settings/window/UpDownButtons.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace settingsdialog {

UpDownButtons::UpDownButtons(QLineEdit* buddy, QWidget* parent) : QWidget(parent), buddy_(buddy) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int by : {1, -1}) {
        auto* button = new QToolButton(this);
        button->setArrowType(by > 0 ? Qt::UpArrow : Qt::DownArrow);
        button->setFixedSize(16, 11);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::clicked, this, [this, by] { Step(by); });
        column->addWidget(button);
    }
}

void UpDownButtons::Step(int by) {
    if (!buddy_->isEnabled()) return;
    std::string digits;
    for (QChar c : buddy_->text())
        if (c.isDigit()) digits += static_cast<char>(c.unicode());
    // Digits are gathered from anywhere in the text, so "12s" reads as 12. Only the first six
    // digits are parsed, which keeps stoi well inside int.
    const int now = digits.empty() ? 0 : std::stoi(digits.substr(0, 6));
    buddy_->setText(QString::number(std::clamp(now + by, 0, 999)));
}

}  // namespace settingsdialog
