#pragma once
// Page 6: the program's own phonebook or Outlook contacts.
#include <QWidget>

class QRadioButton;

namespace wizard {

class PhonebookPage final : public QWidget {
    Q_OBJECT
public:
    explicit PhonebookPage(QWidget* parent = nullptr);

    QRadioButton* oPhonebook(int index) const { return options_[index == 0 ? 0 : 1]; }
    // kOwnPhonebook or kOutlookPhonebook.
    int Choice() const;

private:
    QRadioButton* options_[2] = {nullptr, nullptr};
};

}  // namespace wizard
