// The commands on the shown contact besides saving: the phone icons (kind
// menu, dial, page), the e-mail and web links, the wave file, swapping the
// names, the search window, help, the call history and renaming the
// contact in the call log.
#include "monitor/phonebook/window/Phonebook.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "common/modHelp.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/mainwindow/ReportsLauncher.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/window/ContactLinks.h"
#include "monitor/phonebook/window/PhonebookErrors.h"
#include "platform/AnsiText.h"
#include "platform/Desktop.h"
#include "platform/MessageBoxes.h"

#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace phonebookwindow {
namespace {

using phonebook::PhoneKind;

std::string Text(const QLineEdit* box) { return platform::ToAnsi(box->text()); }

// The longest name the file keeps for a wave file.
constexpr std::size_t kWaveNameLength = 16;

// A desktop without a browser or mail program says nothing itself, and its
// opener tells only later that nothing took the address.
void OpenLink(const std::string& url, const std::string& program, const std::string& procedure) {
    const auto notOpened = [url, program, procedure] {
        if (ShortErrorBox(5, program + " could not open " + url, procedure) == platform::Answer::Retry)
            OpenLink(url, program, procedure);
    };
    if (!platform::OpenUrl(url, notOpened)) notOpened();
}

}  // namespace

bool Phonebook::IconMouse(QObject* watched, QMouseEvent* mouse) {
    for (int i = 0; i < 4; ++i) {
        if (watched != iPhone[static_cast<std::size_t>(i)]) continue;
        if (mouse->button() == Qt::RightButton) iPhone_RightClick(i);
        else if (mouse->button() == Qt::LeftButton) iPhone_Click(i);
        return true;
    }
    if (mouse->button() != Qt::LeftButton) return false;
    if (watched == Image1) Image1_Click();
    else if (watched == Image2) Image2_Click();
    else return false;
    return true;
}

void Phonebook::iPhone_RightClick(int index) {
    // The first number is always a telephone.
    if (index < 1 || index > 3) return;
    popupPhone_ = index;
    mPopup->popup(QCursor::pos());
}

void Phonebook::mPopup_Click(PhoneKind kind) {
    const int index = popupPhone_;
    if (index == 3) {
        // The fourth number's kind is never stored: only what it shows.
        if (kind == PhoneKind::Pager || kind == PhoneKind::Fax) SetPhoneKind(3, kind);
        return;
    }
    SetPhoneKind(index, kind);
    // A contact being entered has no record yet: its icons are stored with
    // it at Save, never into the record shown before.
    if (AddingNew || ShownRecordNo < 1) return;
    try {
        phonebook::Database& db = Db();
        db.SetCurrentRecord(ShownRecordNo);
        if (!db.Deleted()) db.SetField("PhoneIcon", phonebook::EncodePhoneIcon({PhoneKinds[1], PhoneKinds[2]}));
    } catch (const phonebook::DbError&) {
        // The icon shows the choice; the record keeps its old one.
    }
}

void Phonebook::iPhone_Click(int index) {
    const auto& settings = host_->Settings();
    if (settings.DialPort == 0 || !settings.ModemInstalled) return;
    const std::string number = Text(tPhone[static_cast<std::size_t>(index)]);
    if (index >= 1 && PhoneKinds[static_cast<std::size_t>(index)] == PhoneKind::Pager) {
        DispatchPage(number);
        return;
    }
    if ((seams_.PagingInProgress && seams_.PagingInProgress()) || number.empty()) return;
    if (seams_.DialThis) seams_.DialThis(this, number, Text(tFirst) + " " + Text(tLast));
}

void Phonebook::DispatchPage(const std::string& number) {
    if (!seams_.InputBox) return;
    const auto answer = seams_.InputBox(this, "Enter text to send to pager", "Paging " + Text(tFirst) + Text(tLast));
    const std::string text = calls::TrimBlanks(answer.value_or(""));
    if (text.empty()) return;
    host_->SendPage(seams_, number, text);
}

void Phonebook::Image1_Click() {
    if (tMail->text().isEmpty()) return;
    if (const auto url = MailtoUrl(Text(tMail))) OpenLink(*url, "The e-mail program", "Image1_Click");
}

void Phonebook::Image2_Click() {
    if (tURL->text().isEmpty()) return;
    if (const auto url = WebAddressUrl(Text(tURL))) OpenLink(*url, "The web browser", "Image2_Click");
}

void Phonebook::Command1_Click() {
    if (!seams_.OpenFileDialog) return;
    const auto chosen = seams_.OpenFileDialog(this, "Select a wave file", DataFolders::DataPath() + "/WaveFiles/",
                                              "Wave Sound (*.wav *.WAV)");
    if (!chosen) return;
    // The chosen path is the file system's bytes; the contact keeps the
    // name as its text, which must name the same file again.
    const QString name = QFile::decodeName(chosen->substr(chosen->find_last_of("/\\") + 1).c_str());
    if (name.size() > static_cast<qsizetype>(kWaveNameLength)) {
        // A cut name would name another file, or none.
        platform::ShowBox("The name of a wave file can have at most 16 characters.", platform::Buttons::OK,
                          platform::Icon::Exclamation, DataFolders::kApplicationTitle);
        return;
    }
    if (platform::FromAnsi(platform::ToAnsi(name)) != name) {
        platform::ShowBox("The name of a wave file can hold only Western European letters.", platform::Buttons::OK,
                          platform::Icon::Exclamation, DataFolders::kApplicationTitle);
        return;
    }
    tWave->setText(name);
    ToggleButtons();
}

void Phonebook::mReverse_Click() {
    const QString first = tFirst->text();
    tFirst->setText(tLast->text());
    tLast->setText(first);
    NameChanged = true;
    ToggleButtons();
}

void Phonebook::mSearch_Click() {
    if (seams_.ShowSearch) seams_.ShowSearch(*this);
}

void Phonebook::mHelp_Click() { modHelp::ShowHelpContext(120); }

void Phonebook::cmdHistory_Click() {
    std::string numbers;
    for (const QLineEdit* box : tPhone) {
        if (box->text().isEmpty()) continue;
        if (!numbers.empty()) numbers += ";";
        numbers += Text(box);
    }
    // Without a number there is no history to show.
    if (numbers.empty()) return;
    if (seams_.StartReports) seams_.StartReports(numbers, host_->CallLogPath());
}

void Phonebook::cmdUpdateLogs_Click() {
    if (editState_) {
        platform::ShowBox("Save changes before updating call logs.", platform::Buttons::OK,
                          platform::Icon::Exclamation, DataFolders::kApplicationTitle);
        return;
    }
    const std::string company = Text(tCompany);
    const std::string name = cPrimary->isChecked() && !company.empty()
                                 ? company
                                 : calls::TrimBlanks(Text(tFirst) + " " + Text(tLast));
    for (const QLineEdit* box : tPhone) {
        const std::string number = calls::TrimBlanks(Text(box));
        if (!number.empty() && seams_.NameUpdate) seams_.NameUpdate(number, name);
    }
}

}  // namespace phonebookwindow
