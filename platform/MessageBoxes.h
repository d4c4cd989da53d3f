#pragma once
// Every message box of the system goes through one service, so tests can
// script the answers and read what was shown, and whole programs can run
// with nobody to click (see docs/ARCHITECTURE.md: QUORVANE_MSGBOX_LOG and
// QUORVANE_MSGBOX_ANSWERS).
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK, Cancel, Abort, Retry, Ignore, Yes, No };

struct BoxRequest {
    std::string title;  // Windows-1252 bytes, as all system text
    std::string text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    int defaultButton = 0;  // 0-based index among the buttons
    // A Help button beside the others that opens this help context and
    // leaves the box up; none when -1 (or when no help is given to the
    // boxes: SetBoxHelp).
    int helpContext = -1;
    // The window the box belongs to: it stays above it and opens over it.
    // None: the program's own, centred on the screen.
    QWidget* owner = nullptr;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual Answer Show(const BoxRequest& box) = 0;
};

// The service in use: the environment-scripted one when
// QUORVANE_MSGBOX_LOG or QUORVANE_MSGBOX_ANSWERS is set, else real windows.
MessageBoxService& messageBoxes();
// Installs a service (not owned); nullptr restores the default.
void SetMessageBoxes(MessageBoxService* replacement);

// What a box's Help button does with the box's help context. The help
// gives it (platform/Help.h: UseHelpInBoxes), as the help shows its own
// failures in a box; nullptr takes the Help buttons away.
using BoxHelp = std::function<void(int context)>;
void SetBoxHelp(BoxHelp help);

// The headless service the environment variables select: each box appended
// to logPath (when not empty), answers taken in order from answersPath
// (when not empty). Whole-program tests get it through the environment;
// this is for tests of the format itself.
std::unique_ptr<MessageBoxService> MakeEnvironmentBoxes(const std::string& logPath,
                                                        const std::string& answersPath);

// The boxes as real windows, whatever the environment asks (for tests of
// the windows themselves).
std::unique_ptr<MessageBoxService> MakeWindowBoxes();

// Shorthand for the common call.
Answer ShowBox(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
               const std::string& title = "", int defaultButton = 0);

// The same, owned by a window.
Answer ShowOwnedBox(QWidget* owner, const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                    const std::string& title = "", int defaultButton = 0);

// Names as they appear in the box log ("OK", "Retry", "AbortRetryIgnore"...).
std::string ButtonsName(Buttons buttons);
std::string AnswerName(Answer answer);
// The answers a box with these buttons can give, in button order.
std::vector<Answer> AnswersOf(Buttons buttons);

}  // namespace platform
