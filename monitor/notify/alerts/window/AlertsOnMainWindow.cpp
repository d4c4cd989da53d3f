// The one place where the alerts meet the main window: each call of their
// view is the window's own, and the window's seams and signals reach the
// alerts made for it.
#include "monitor/notify/alerts/window/AlertParts.h"
#include "monitor/notify/alerts/window/AlertWindow.h"

#include "monitor/phonebook/window/Phonebook.h"

#include <QStatusBar>

#include <map>

namespace notify {

namespace {

// Forwards every AlertWindow call to the main window; it holds only a reference, so the window
// must outlive it.
class AlertsOnMainWindow final : public AlertWindow {
public:
    explicit AlertsOnMainWindow(mainwindow::fMain& window) : window_(window) {}

    QWidget& Widget() override { return window_; }
    const settings::AppSettings& Settings() const override { return window_.Settings(); }
    const mainwindow::UnitInUse& Unit() const override { return window_.Unit(); }
    const mainwindow::WindowOptions& Options() const override { return window_.Options(); }
    const mainwindow::LineContext& Lines() const override { return window_.Lines(); }
    const mainwindow::MainControls& Controls() const override { return window_.Controls(); }
    QAction* ToolbarButton(const std::string& key) const override { return window_.ToolbarButton(key); }
    int PanelCount() const override { return window_.PanelCount(); }
    std::string PanelText(int panel) const override { return window_.PanelText(panel); }
    const QTimer& EmailTimer() const override { return window_.EmailTimer(); }
    const QTimer& PagingTimer() const override { return window_.PagingTimer(); }

    void SetButtonImage(const std::string& key, const std::string& image) override {
        window_.SetButtonImage(key, image);
    }
    void SetPanelText(int panel, const std::string& text) override { window_.SetPanelText(panel, text); }
    // Qt's repaint paints at once rather than waiting for the event loop, so status text shows
    // during a long alert step.
    void RepaintStatusBar() override { window_.statusBar()->repaint(); }
    void ForgetMatch(int line) override { window_.ForgetMatch(line); }
    void SetSpeech(bool on) override { window_.SetSpeech(on); }
    void SetNotify(bool on) override { window_.SetNotify(on); }
    void SetPageMe(bool on) override { window_.SetPageMe(on); }
    void SetDebugPaging(bool on) override { window_.SetDebugPaging(on); }
    void SetSoundCardPresent(bool present) override { window_.SetSoundCardPresent(present); }
    void StartLineTimer(int ms) override { window_.StartLineTimer(ms); }
    void StopLineTimer() override { window_.StopLineTimer(); }
    void StopEmailTimer() override { window_.StopEmailTimer(); }
    void StartPagingTimer(int ms) override { window_.StartPagingTimer(ms); }
    void StopPagingTimer() override { window_.StopPagingTimer(); }

private:
    mainwindow::fMain& window_;
};

// Function-local static, built on first use; entries are added and removed only by WindowAlerts.
std::map<const mainwindow::fMain*, AlertParts*>& registry() {
    static std::map<const mainwindow::fMain*, AlertParts*> parts;
    return parts;
}

// One window's alerts on its view, found by the window while they live.
struct WindowAlerts {
    // Members are built in declaration order, window, view, then parts on the view, so view must
    // stay declared before parts. The entry is added once parts is complete and erased in the
    // destructor's body, before parts is destroyed, so a lookup during its teardown finds nothing.
    WindowAlerts(mainwindow::fMain& w, AlertServices services) : window(w), view(w), parts(view, std::move(services)) {
        registry()[&window] = &parts;
    }
    // Not copyable: the registry holds the address of this object's parts.
    WindowAlerts(const WindowAlerts&) = delete;
    WindowAlerts& operator=(const WindowAlerts&) = delete;
    ~WindowAlerts() { registry().erase(&window); }

    const mainwindow::fMain& window;
    AlertsOnMainWindow view;
    AlertParts parts;
};

}  // namespace

// nullptr before the window's first seam call made its alerts, or after they were destroyed.
AlertParts* AlertPartsOf(mainwindow::fMain& window) {
    const auto found = registry().find(&window);
    return found == registry().end() ? nullptr : found->second;
}

void InstallAlertSeams(mainwindow::fMainSeams& seams, AlertServicesOf servicesOf) {
    // Keeps the alerts of one window at a time, shared by every installed lambda.
    struct Holder {
        AlertServicesOf servicesOf;
        std::unique_ptr<WindowAlerts> alerts;
        AlertParts& Of(mainwindow::fMain& w) {
            // Makes the alerts on the first seam call. A call for another window destroys the
            // previous window's alerts, which also unregisters them, and makes new ones for w. An
            // empty servicesOf gives empty services.
            if (!alerts || &alerts->window != &w)
                alerts = std::make_unique<WindowAlerts>(w, servicesOf ? servicesOf(w) : AlertServices{});
            return alerts->parts;
        }
    };
    // Shared so that the holder lives as long as any seam or connection that holds it.
    auto holder = std::make_shared<Holder>();
    holder->servicesOf = std::move(servicesOf);
    seams.CreateSpeech = [holder](mainwindow::fMain& w) { holder->Of(w).CreateSpeech(); };
    seams.ReleaseSpeech = [holder](mainwindow::fMain& w) { holder->Of(w).ReleaseSpeech(); };
    seams.ToggleAlert = [holder](mainwindow::fMain& w, const std::string& key) { holder->Of(w).ToggleAlert(key); };
    seams.Listeners.push_back([holder](mainwindow::fMain& w) {
        using mainwindow::fMain;
        // The window is the context object, so Qt removes these connections when it is destroyed,
        // and w captured by reference is only used while it lives.
        QObject::connect(&w, &fMain::CallerPopupRequested, &w,
                         [holder, &w](const mainwindow::CallerPopup& p) { holder->Of(w).ShowCallerPopup(p); });
        QObject::connect(&w, &fMain::AlertWindowCloseRequested, &w, [holder, &w](const std::string& line, int delay) {
            holder->Of(w).KillAlertWindow(line, delay);
        });
        QObject::connect(&w, &fMain::AlertDispatchRequested, &w,
                         [holder, &w](const mainwindow::CallAlert& a) { holder->Of(w).Finalize(a); });
        // Makes no alerts: when none exist there are no pop-ups to close.
        QObject::connect(&w, &fMain::CloseAllPopupsRequested, &w, [holder] {
            if (holder->alerts) holder->alerts->parts.CloseAllPopups();
        });
    });
    // The caller list's Dial waits for a page's end.
    seams.PagingInProgress = PagingHoldsTheModem;
}

void InstallAlertSeams(mainwindow::fMainSeams& seams, AlertServices services) {
    // Each window gets its own copy of the same services.
    InstallAlertSeams(seams, [services](mainwindow::fMain&) { return services; });
}

void InstallDispatchPage(phonebookwindow::PhonebookSeams& window) {
    // The page is dropped when the given window has no alerts yet.
    window.SendPage = [](mainwindow::fMain& main, const std::string& number, const std::string& text) {
        if (AlertParts* alerts = AlertPartsOf(main)) alerts->DispatchPage(number, text);
    };
}

// False also before the window's alerts exist.
bool PagingHoldsTheModem(mainwindow::fMain& window) {
    const AlertParts* alerts = AlertPartsOf(window);
    return alerts != nullptr && alerts->PagingInProgress;
}

}  // namespace notify
