#include "monitor/notify/alerts/window/AlertParts.h"

#include "common/modDoEvents.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/popup/frmMessenger.h"
#include "monitor/phonebook/window/Phonebook.h"
#include "platform/AnsiText.h"
#include "platform/AppendFile.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/Sound.h"

#include <QAction>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <map>

namespace notify {

namespace keys = settings::keys;

namespace {

std::map<mainwindow::fMain*, AlertParts*>& registry() {
    static std::map<mainwindow::fMain*, AlertParts*> parts;
    return parts;
}

}  // namespace

AlertParts* AlertPartsOf(mainwindow::fMain& window) {
    const auto found = registry().find(&window);
    return found == registry().end() ? nullptr : found->second;
}

AlertParts::AlertParts(mainwindow::fMain& window, AlertServices services)
    : window_(window), services_(std::move(services)) {
    registry()[&window] = this;
    connections_.push_back(
        QObject::connect(&window_.EmailTimer(), &QTimer::timeout, [this] { TimerEmail_Timer(); }));
    connections_.push_back(
        QObject::connect(&window_.PagingTimer(), &QTimer::timeout, [this] { TimerPagingNow_Timer(); }));
}

AlertParts::~AlertParts() {
    for (const QMetaObject::Connection& c : connections_) QObject::disconnect(c);
    // A pop-up's click reaches back into these parts: none outlives them.
    for (frmMessenger* popup : frmMessenger::Open()) {
        popup->Unload();
        delete popup;
    }
    registry().erase(&window_);
}

void AlertParts::SetButton(const std::string& key, const std::string& image, const char* tip) {
    window_.SetButtonImage(key, image);
    QAction* button = window_.ToolbarButton(key);
    if (tip && button != nullptr) button->setToolTip(tip);
}

std::string AlertParts::ButtonImage(const std::string& key) const {
    const QAction* button = window_.ToolbarButton(key);
    return button ? button->property("image").toString().toStdString() : "";
}

void AlertParts::ShowStatus(const std::string& text) {
    window_.SetPanelText(1, text);
    window_.statusBar()->repaint();
}

void AlertParts::AppendPagerLog(const std::string& text) const {
    // The shared data folder: a link planted under this name is refused and
    // a new file takes the folder's bits, as for every other log.
    platform::AppendWhole(platform::folders::ResolveCaseBlind(modMain::LogFolder(), "pager.log"), text);
}

std::unique_ptr<devices::SerialLink> AlertParts::NewModemLink() const {
    if (services_.CreateModemLink) return services_.CreateModemLink();
    return devices::MakeQtSerialLink();
}

devices::SerialLink& AlertParts::Modem() {
    if (!modem_) modem_ = NewModemLink();
    return *modem_;
}

// ---- speech

void AlertParts::CreateSpeech() {
    speech_ = std::make_unique<clsSpeech>();
    const settings::AppSettings& s = window_.Settings();
    speech_->SapiVersion(std::to_string(s.Read(keys::SpeechSapiVersion)));
    speech_->Volume(s.Read(keys::SpeechVolume));
    speech_->Speed(s.Read(keys::SpeechSpeed));
    speech_->VoiceName(s.ReadAtLoad(keys::SpeechVoiceName));
    // The engine starts (its library and voices load) only with speech on,
    // so a missing one is told now; otherwise the first speaking asks for it.
    if (!s.Speech) return;
    if (speech_->EnginesInstalled()) speech_->FindVoiceIndex();
    else
        platform::ShowBox("No installed speech engines were detected.", platform::Buttons::OK, platform::Icon::Critical,
                          "Missing Speech Engines");
}

void AlertParts::ReleaseSpeech() { speech_.reset(); }

bool AlertParts::SoundCardPresent() {
    if (!soundAsked_) window_.SetSoundCardPresent(platform::soundPlayer().OutputPresent());
    soundAsked_ = true;
    return window_.Settings().SoundCardPresent;
}

bool AlertParts::SoundOutputReady() {
    const settings::AppSettings& s = window_.Settings();
    if (!s.SoundCardPresent) window_.SetSoundCardPresent(platform::soundPlayer().OutputPresent());
    soundAsked_ = true;
    if (!s.SoundCardPresent)
        platform::ShowBox("No sound output was found on this PC, so nothing can be spoken or played.\r\n\r\n"
                          "Start the desktop's sound server (PulseAudio or PipeWire) or connect a sound device, "
                          "then try again.",
                          platform::Buttons::OK, platform::Icon::Exclamation, "No Sound Output");
    return s.SoundCardPresent;
}

void AlertParts::SpeakTest(const std::string& text) {
    if (speech_) speech_->Speak(text);
}

// ---- pop-ups

frmMessenger* AlertParts::NewPopup() {
    MessengerLookup lookup;
    lookup.useOutlook = window_.Settings().UseOutLook;
    if (services_.LookupCaller)
        lookup.lookupCaller = [this](const std::string& digits, const std::string& name, const std::string& first,
                                     const std::string& last) { services_.LookupCaller(window_, digits, name, first, last); };
    if (services_.ShowOutlookContact)
        lookup.showContact = [this](const std::string& digits) { return services_.ShowOutlookContact(window_, digits); };
    if (services_.AddOutlookContact)
        lookup.addContact = [this](const std::string& digits, const std::string& name) {
            services_.AddOutlookContact(window_, digits, name);
        };
    return new frmMessenger(window_.Options().StackSide != 0, window_.Options().WndColor, std::move(lookup));
}

void AlertParts::ShowCallerPopup(const mainwindow::CallerPopup& popup) {
    NewPopup()->DisplayMessage(popup.line, popup.name, popup.number, popup.address, popup.inPhonebook,
                               popup.displaySeconds, 1);
}

frmMessenger* AlertParts::ShowDemoPopup() {
    QPointer<frmMessenger> popup = NewPopup();
    popup->DisplayMessage("1", "Test Call", "(555) 123-4567", "", false, 1);
    modDoEvents::DoEventsIfInput();
    return popup.data();
}

void AlertParts::KillAlertWindow(const std::string& line, int delaySeconds) {
    for (frmMessenger* popup : frmMessenger::Open())
        if (popup->TelLineNmbr() == line) popup->CloseActivate(delaySeconds);
}

void AlertParts::CloseAllPopups() {
    for (frmMessenger* popup : frmMessenger::Open()) popup->Unload();
}

// ---- the seams

void InstallAlertSeams(mainwindow::fMainSeams& seams, AlertServices services) {
    struct Holder {
        AlertServices services;
        std::unique_ptr<AlertParts> parts;
        AlertParts& Of(mainwindow::fMain& w) {
            if (!parts || &parts->window() != &w) parts = std::make_unique<AlertParts>(w, services);
            return *parts;
        }
    };
    auto holder = std::make_shared<Holder>();
    holder->services = std::move(services);
    seams.CreateSpeech = [holder](mainwindow::fMain& w) { holder->Of(w).CreateSpeech(); };
    seams.ReleaseSpeech = [holder](mainwindow::fMain& w) { holder->Of(w).ReleaseSpeech(); };
    seams.ToggleAlert = [holder](mainwindow::fMain& w, const std::string& key) { holder->Of(w).ToggleAlert(key); };
    seams.Listeners.push_back([holder](mainwindow::fMain& w) {
        using mainwindow::fMain;
        QObject::connect(&w, &fMain::CallerPopupRequested, &w,
                         [holder, &w](const mainwindow::CallerPopup& p) { holder->Of(w).ShowCallerPopup(p); });
        QObject::connect(&w, &fMain::AlertWindowCloseRequested, &w, [holder, &w](const std::string& line, int delay) {
            holder->Of(w).KillAlertWindow(line, delay);
        });
        QObject::connect(&w, &fMain::AlertDispatchRequested, &w,
                         [holder, &w](const mainwindow::CallAlert& a) { holder->Of(w).Finalize(a); });
        QObject::connect(&w, &fMain::CloseAllPopupsRequested, &w, [holder] {
            if (holder->parts) holder->parts->CloseAllPopups();
        });
    });
    // The caller list's Dial waits for a page's end.
    seams.PagingInProgress = PagingHoldsTheModem;
}

void InstallDispatchPage(phonebookwindow::PhonebookSeams& window) {
    window.SendPage = [](mainwindow::fMain& main, const std::string& number, const std::string& text) {
        if (AlertParts* alerts = AlertPartsOf(main)) alerts->DispatchPage(number, text);
    };
}

bool PagingHoldsTheModem(mainwindow::fMain& window) {
    const AlertParts* alerts = AlertPartsOf(window);
    return alerts != nullptr && alerts->PagingInProgress;
}

}  // namespace notify
