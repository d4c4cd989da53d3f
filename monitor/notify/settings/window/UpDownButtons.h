#pragma once
// The up-down buttons beside a seconds box: each click steps the box's
// number by one within 0 to 999 (an empty box counts as 0).
#include <QWidget>

class QLineEdit;

namespace settingsdialog {

class UpDownButtons final : public QWidget {
    Q_OBJECT
public:
    explicit UpDownButtons(QLineEdit* buddy, QWidget* parent = nullptr);
    void Step(int by);

private:
    QLineEdit* buddy_;
};

}  // namespace settingsdialog
