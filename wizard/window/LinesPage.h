#pragma once
// Page 1: how many telephone lines the unit watches.
#include <QWidget>

#include <optional>
#include <string>

class QComboBox;

namespace wizard {

class LinesPage final : public QWidget {
    Q_OBJECT
public:
    explicit LinesPage(QWidget* parent = nullptr);

    QComboBox* Lines() const { return lines_; }
    std::optional<std::string> ChosenLines() const;

private:
    QComboBox* lines_ = nullptr;
};

}  // namespace wizard
