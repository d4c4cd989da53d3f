#pragma once
// The search window ("Search"): the contacts whose text fields contain a
// phrase, listed by name; a double click shows one in the phonebook window.
// Modeless, owned by the phonebook window; its results stay until cleared.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace phonebookwindow {
class Phonebook;
}

namespace phonebookforms {

class Search final : public QDialog {
    Q_OBJECT
public:
    explicit Search(phonebookwindow::Phonebook& phonebook);
    ~Search() override;

    static Search* Current();
    // Shows the window of the phonebook window, made on first use.
    static Search& ShowFor(phonebookwindow::Phonebook& phonebook);

    void cSearch_Click();
    void cClear_Click();
    void cCancel_Click();
    void lResults_DblClick(QListWidgetItem* item);

    QLineEdit* Text1 = nullptr;
    QPushButton *cSearch = nullptr, *cClear = nullptr, *cCancel = nullptr, *cExit = nullptr;
    QListWidget* lResults = nullptr;
    QLabel* lWarning = nullptr;

private:
    void Warn(const QString& text);
    void AddResult(const std::string& text, long long record);

    phonebookwindow::Phonebook& phonebook_;
};

}  // namespace phonebookforms
