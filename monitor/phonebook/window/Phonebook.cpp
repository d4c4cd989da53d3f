// The phonebook window's life: loading (fonts, place, the name list),
// activation (a LAN client whose phonebook was closed opens it again) and
// unloading (place saved, the file compacted).
#include "monitor/phonebook/window/Phonebook.h"

#include "common/DataFolders.h"
#include "common/HardwareModel.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/window/PhonebookErrors.h"
#include "monitor/phonebook/window/PhonebookPictures.h"
#include "platform/EventPump.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QScreen>
#include <QTabWidget>

#include <charconv>

namespace phonebookwindow {

namespace keys = settings::keys;
using mainwindow::ToPixels;
using mainwindow::ToTwips;

namespace {

Phonebook*& current() {
    static Phonebook* window = nullptr;
    return window;
}

// A stored place in twips; what is no number, or below 1, is 60.
int StoredTwips(const std::string& text) {
    int value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    return err != std::errc() || value < 1 ? 60 : value;
}

// The one phonebook window keeps up to this many records compact.
constexpr phonebook::RecordNo kCompactOnCloseRecords = 4999;

}  // namespace

Phonebook::Phonebook(std::unique_ptr<PhonebookHost> host, PhonebookSeams seams)
    : QMainWindow(&host->Owner(), Qt::Window), host_(std::move(host)), seams_(std::move(seams)) {
    setObjectName("Phonebook");
    setWindowTitle("PhoneBook");
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    current() = this;
}

Phonebook::~Phonebook() {
    if (current() == this) current() = nullptr;
}

Phonebook* Phonebook::Current() { return current(); }

phonebook::Database& Phonebook::Db() const { return host_->Db(); }

bool Phonebook::MaintenanceLocked() const { return Db().Tag() == "INUSE"; }

void Phonebook::LockedBox(const char* secondLine) {
    quietActivation_ = true;
    platform::ShowBox(std::string("Network Phonebook Maintenance In Progress\r\n") + secondLine);
}

bool Phonebook::Form_Load() {
    if (host_->PhonebookPath().empty()) return false;
    if (MaintenanceLocked()) {
        LockedBox("Please Try Again In a Few Moments");
        return false;
    }
    mainwindow::SetFormFont(this);
    TabStrip2->setCurrentIndex(1);
    TabStrip2->setCurrentIndex(0);
    mainwindow::ColorChildControls(this);
    for (int i = 0; i < 4; ++i) SetPhoneKind(i, phonebook::PhoneKind::Telephone);
    PlaceWindow();
    // Only the 4/8-line units block a caller, and not while a white list
    // decides instead.
    cBlock->setEnabled(hardware::AbilitiesOf(host_->DrolmHardware()).blocking && !host_->Settings().UseWhiteList);
    FillList();
    return true;
}

void Phonebook::PlaceWindow() {
    adjustSize();
    setFixedSize(width(), std::max(kFormHeight, sizeHint().height()));
    move(ToPixels(StoredTwips(host_->Settings().Read(keys::pbLeft))),
         ToPixels(StoredTwips(host_->Settings().Read(keys::pbTop))));
}

void Phonebook::Form_Activate() {
    if (quietActivation_) {
        quietActivation_ = false;
        return;
    }
    if (MaintenanceLocked()) {
        LockedBox("Please Try Again");
        return;
    }
    while (host_->Settings().NetClient && !Db().IsOpen() && !host_->PhonebookPath().empty()) {
        try {
            Db().Open(host_->PhonebookPath());
            FillList();
        } catch (const phonebook::DbError& e) {
            using phonebook::DbErrorCode;
            if (e.code() == DbErrorCode::FileNotFound || e.code() == DbErrorCode::PathNotFound) {
                host_->SetPanelText(1, host_->Settings().SharePhonebook ? "Cannot Connect to Shared Phonebook"
                                                                     : "Cannot Connect to Phonebook");
                return;
            }
            quietActivation_ = true;
            if (LongErrorBox(e.number(), e.what(), "Form_Activate") != platform::Answer::Retry) break;
        }
    }
    if (seams_.DialFinished) seams_.DialFinished();
}

bool Phonebook::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return handled;
}

void Phonebook::closeEvent(QCloseEvent* event) {
    // An import or re-index is half way through the file (and would be
    // compacted under it): the import stops at the next record and the
    // window closes once the command has ended.
    if (fileCommandRunning_) {
        CancelImport = true;
        closeWhenDone_ = true;
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void Phonebook::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    host_->Settings().WriteUser(keys::pbLeft, std::to_string(ToTwips(x())));
    host_->Settings().WriteUser(keys::pbTop, std::to_string(ToTwips(y())));
    hide();
    platform::PumpPendingMessages();
    if (!host_->PhonebookPath().empty()) CompactOnClose();
}

void Phonebook::CompactOnClose() {
    // Only the PC that keeps the file compacts it; record numbers change.
    const auto& settings = host_->Settings();
    phonebook::Database& db = Db();
    if (settings.NetClient || settings.UseOutLook || !db.IsOpen()) return;
    const std::string path = host_->PhonebookPath();
    try {
        if (db.RecordCount() > kCompactOnCloseRecords) return;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QProgressDialog progress("Compacting Database", QString(), 0, 100);
        progress.setWindowTitle("Compacting Database");
        progress.setMinimumDuration(500);
        db.SetProgressSink([&](const std::string&, int, int, std::uint64_t done, std::uint64_t total) {
            progress.setValue(total == 0 ? 100 : static_cast<int>(done * 100 / total));
        });
        db.ShowProgress(screen.center().x(), screen.center().y(), "Compacting Database", 1);
        db.Close();
        db.Compact(path);
        db.SetProgressSink(nullptr);
        platform::PumpPendingMessages();
        db.Open(path);
    } catch (const phonebook::DbError& e) {
        db.SetProgressSink(nullptr);
        // A failed compaction leaves the old file whole; it is opened again.
        modMain::WriteErrorLog("Phonebook.Form_Unload: compaction error " + std::to_string(e.number()) + " " +
                               e.what());
        try {
            if (!db.IsOpen()) db.Open(path);
        } catch (const phonebook::DbError&) {
            host_->SetPanelText(1, "Cannot Connect To Phonebook Database");
        }
    }
}

}  // namespace phonebookwindow
