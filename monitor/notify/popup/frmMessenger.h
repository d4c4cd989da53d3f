#pragma once
// The caller pop-up: a small borderless window in the manner of a
// messenger notice. It takes one of eight places at the bottom of the work
// area (left or right edge), fades in without taking the focus, shows the
// line, the caller's name and number (and address), and fades out after
// its time, when the call ends or when the user closes it. A click on the
// name looks the caller up. One window per call, each with its own timer.
#include "monitor/mainwindow/Seam.h"
#include "monitor/notify/popup/MessengerFade.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;

namespace notify {

// What a click on the caller's name calls, each hook filled by the one
// part that owns it (a second filling is refused); each may be left empty.
struct MessengerLookup {
    bool useOutlook = false;
    // Outlook: shows the caller's contact; false when there is none.
    mainwindow::Seam<bool(const std::string& digits)> showContact{"showContact"};
    mainwindow::Seam<void(const std::string& digits, const std::string& name)> addContact{"addContact"};
    // The phonebook: the caller's record, or the offer of a new one
    // filled with the number, the first and the last name.
    mainwindow::Seam<void(const std::string& digits, const std::string& name, const std::string& first,
                          const std::string& last)>
        lookupCaller{"lookupCaller"};
};

// The name split as a new record takes it: the first name up to the first
// blank (or the second, when the rest holds one more), the last name the
// rest; a name without a blank is the last name (none under 2 characters).
// Unset parts are one blank.
struct CallerNameParts {
    std::string first = " ";
    std::string last = " ";
};
CallerNameParts SplitCallerName(const std::string& name);

// The name label's text: name and number, or a leading empty line, the
// name, the number and the address.
std::string MessengerNameText(const std::string& name, const std::string& number, const std::string& address);

class frmMessenger final : public QWidget {
    Q_OBJECT
public:
    // Loads the window: below the work area at its edge (right with
    // stackRight), its place in the stack taken.
    frmMessenger(bool stackRight, std::int32_t windowColour, MessengerLookup lookup = {});
    ~frmMessenger() override;

    void CloseActivate(std::int32_t DelayTime);
    bool CodeClose() const { return fade_.CodeClose; }
    void CodeClose(bool value) { fade_.CodeClose = value; }
    // Fills, places and starts the window. inPhonebook and tubeFill are
    // taken and not used.
    void DisplayMessage(const std::string& sLine, const std::string& sName, const std::string& sNumber,
                        const std::string& sAddress, bool inPhonebook, std::int32_t DisplaySeconds,
                        std::int16_t tubeFill = 1);
    const std::string& TelLineNmbr() const { return telLine_; }
    void TelLineNmbr(const std::string& value) { telLine_ = value; }
    const std::string& TelName() const { return telName_; }
    void TelName(const std::string& value) { telName_ = value; }
    const std::string& TelNumber() const { return telNumber_; }
    void TelNumber(const std::string& value) { telNumber_ = value; }

    // One 10 ms tick of the fade timer.
    void Timer1_Timer();
    void lExit_Click();
    void lName_Click();
    // Gives the place back and goes.
    void Unload();

    int StackSlot() const { return slot_; }
    int WorkAreaBottom() const { return workAreaBottom_; }  // twips
    const MessengerFade& Fade() const { return fade_; }
    bool TimerRunning() const { return Timer1.isActive(); }

    QTimer Timer1;
    QLabel* lLine = nullptr;
    QLabel* lName = nullptr;
    QLabel* lExit = nullptr;

    // Every pop-up open now, oldest first.
    static std::vector<frmMessenger*> Open();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetFadeLevel(int level);
    void SetTopMost(bool onTop);
    void ApplyStyle();
    void PlaceNameLabel();

    MessengerFade fade_;
    MessengerLookup lookup_;
    std::int32_t windowColour_ = 0;
    bool newStyle_ = true;
    int slot_ = 0;
    int workAreaBottom_ = 0;
    bool unloaded_ = false;
    std::string telLine_, telName_, telNumber_;
};

}  // namespace notify
