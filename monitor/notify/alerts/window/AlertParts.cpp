/*
 * Holds the alert window's shared helpers: toolbar button state, status text, the pager log, the
 * modem link, the speech engine, the sound check and the caller pop-ups. The constructor ties the
 * window's e-mail and paging timers to their handlers. The destructor removes those ties and
 * deletes every open pop-up, since both reach back through this object. Services passed in at
 * construction may supply the modem link, the mail calls and the contact lookups; where one is
 * absent, the matching feature uses a default or is left out.
 */
#include "monitor/notify/alerts/window/AlertParts.h"

#include "common/modDoEvents.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/popup/frmMessenger.h"
#include "platform/AnsiText.h"
#include "platform/AppendFile.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/Sound.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

namespace notify {

namespace keys = settings::keys;

AlertParts::AlertParts(AlertWindow& window, AlertServices services)
    : window_(window), services_(std::move(services)) {
    // The connections are kept so the destructor can cut them; the timers belong to the window,
    // and their handlers capture this.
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
}

// A null tip leaves the tooltip as it was, and a missing button only gets its image set through
// the window.
void AlertParts::SetButton(const std::string& key, const std::string& image, const char* tip) {
    window_.SetButtonImage(key, image);
    QAction* button = window_.ToolbarButton(key);
    if (tip && button != nullptr) button->setToolTip(tip);
}

std::string AlertParts::ButtonImage(const std::string& key) const {
    const QAction* button = window_.ToolbarButton(key);
    // A key with no toolbar button reads as "", which TogglePaging treats as no page pending.
    return button ? button->property("image").toString().toStdString() : "";
}

void AlertParts::ShowStatus(const std::string& text) {
    window_.SetPanelText(1, text);
    // The bar is repainted at once, so the text shows even while a page holds the thread in a wait
    // or sleep.
    window_.RepaintStatusBar();
}

void AlertParts::AppendPagerLog(const std::string& text) const {
    // The shared data folder: a link planted under this name is refused and
    // a new file takes the folder's bits, as for every other log.
    platform::AppendWhole(platform::folders::ResolveCaseBlind(modMain::LogFolder(), "pager.log"), text);
}

std::unique_ptr<devices::SerialLink> AlertParts::NewModemLink() const {
    // A link factory from the services takes precedence over the Qt serial link.
    if (services_.CreateModemLink) return services_.CreateModemLink();
    return devices::MakeQtSerialLink();
}

devices::SerialLink& AlertParts::Modem() {
    // The link is made on first use and kept, so every numeric page reuses it.
    if (!modem_) modem_ = NewModemLink();
    return *modem_;
}

// ---- speech

void AlertParts::CreateSpeech() {
    speech_ = std::make_unique<clsSpeech>();
    const settings::AppSettings& s = window_.Settings();
    // Settings reach the engine before the speech check, so they are already set if speech is
    // switched on later.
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
    // The output is probed only on the first call; later calls return the stored answer.
    if (!soundAsked_) window_.SetSoundCardPresent(platform::soundPlayer().OutputPresent());
    soundAsked_ = true;
    return window_.Settings().SoundCardPresent;
}

bool AlertParts::SoundOutputReady() {
    const settings::AppSettings& s = window_.Settings();
    // Unlike SoundCardPresent, this probes again whenever no output is recorded, so a sound server
    // started since then is found.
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
    // Does nothing when no engine was created.
    if (speech_) speech_->Speak(text);
}

// ---- pop-ups

frmMessenger* AlertParts::NewPopup() {
    MessengerLookup lookup;
    lookup.useOutlook = window_.Settings().UseOutLook;
    if (services_.LookupCaller)
        lookup.lookupCaller = [this](const std::string& digits, const std::string& name, const std::string& first,
                                     const std::string& last) { services_.LookupCaller(digits, name, first, last); };
    if (services_.ShowOutlookContact)
        lookup.showContact = [this](const std::string& digits) { return services_.ShowOutlookContact(digits); };
    if (services_.AddOutlookContact)
        lookup.addContact = [this](const std::string& digits, const std::string& name) {
            services_.AddOutlookContact(digits, name);
        };
    return new frmMessenger(window_.Options().StackSide != 0, window_.Options().WndColor, std::move(lookup));
}

void AlertParts::ShowCallerPopup(const mainwindow::CallerPopup& popup) {
    NewPopup()->DisplayMessage(popup.line, popup.name, popup.number, popup.address, popup.inPhonebook,
                               popup.displaySeconds, 1);
}

frmMessenger* AlertParts::ShowDemoPopup() {
    // QPointer becomes null if the pop-up is deleted while events run, so the caller gets nullptr
    // rather than a dangling pointer.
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
    // Pop-ups are unloaded here but not deleted, unlike in the destructor.
    for (frmMessenger* popup : frmMessenger::Open()) popup->Unload();
}

}  // namespace notify
