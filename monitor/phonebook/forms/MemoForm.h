#pragma once
// The notes window ("Notes"): the notes of the contact that holds a phone
// number, edited and saved into its record; for a number no contact holds,
// the notes go to the phonebook window for the contact made from the call.
#include "monitor/phonebook/DbFileLayout.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "platform/Clock.h"

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mainwindow {
class fMain;
}

namespace phonebookforms {

class MemoForm final : public QDialog {
    Q_OBJECT
public:
    explicit MemoForm(std::unique_ptr<phonebookwindow::PhonebookHost> host);
    ~MemoForm() override;

    // The window of the run, while it exists.
    static MemoForm* Current();

    // Set before showing: the number's digits.
    std::string memoPhone;

    void Form_Load();
    void Form_Activate();
    void Command2_Click();  // Date/Time
    void cSave_Click();

    QPlainTextEdit* tMemo = nullptr;
    QPushButton *Command2 = nullptr, *Command1 = nullptr, *cSave = nullptr;
    QLabel* Label1 = nullptr;

    // The record found at the last activation, 0 when none.
    phonebook::RecordNo RecordNo() const { return record_; }
    bool NoContact() const { return noContact_; }

protected:
    bool event(QEvent* event) override;

private:
    void ShowNotes(const std::string& notes);

    std::unique_ptr<phonebookwindow::PhonebookHost> host_;
    phonebook::RecordNo record_ = 0;
    bool noContact_ = false;
    // The box holds what the record held: a new activation may show it again.
    bool edited_ = false;
    bool showing_ = false;
};

// The stamp of the Date/Time button: "March 14, 2026  -  03:04 PM".
std::string NotesStamp(const platform::LocalDateTime& now);

// The "&Memo" command of the caller list: with the phonebook the notes
// window for the number, with contacts the contact (or the offer of one).
void ShowNotes(mainwindow::fMain& main, const std::string& name, const std::string& number);

}  // namespace phonebookforms
