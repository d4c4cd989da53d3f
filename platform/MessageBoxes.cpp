/*
 * Routes every box through one MessageBoxService: an installed replacement when one is set, else a
 * service chosen on first need from the environment. EnvironmentBoxes answers from a script file
 * and logs each box as one tab-separated line. WindowBoxes shows a QMessageBox, or prints to
 * stderr when there is no widget application. ShowBox and ShowOwnedBox only build a BoxRequest and
 * pass it on. AnswersOf fixes the button order against which default indexes, scripted names and
 * clicked buttons are all matched.
 */
#include "platform/MessageBoxes.h"

#include "platform/AnsiText.h"
#include "platform/InterfaceFont.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <utility>

namespace platform {
namespace {

// Escaping backslashes, tabs and line breaks keeps each box on one log line with exactly five
// tab-separated fields, whatever the title or text hold.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::string IconName(Icon icon) {
    switch (icon) {
        case Icon::Critical: return "Critical";
        case Icon::Question: return "Question";
        case Icon::Exclamation: return "Exclamation";
        case Icon::Information: return "Information";
        case Icon::None: break;
    }
    return "None";
}

Answer DefaultAnswer(const BoxRequest& box) {
    const auto answers = AnswersOf(box.buttons);
    // An index past the buttons falls back to the first: YesNoCancel with defaultButton 5 gives
    // Yes. AnswersOf never returns an empty list, so front() always exists.
    const auto index = static_cast<std::size_t>(box.defaultButton);
    return index < answers.size() ? answers[index] : answers.front();
}

// Answers from $QUORVANE_MSGBOX_ANSWERS, one name a line, taken in order;
// every box is appended to $QUORVANE_MSGBOX_LOG as one line.
class EnvironmentBoxes final : public MessageBoxService {
public:
    // Null paths leave logging off or the script empty. An unreadable answers file also gives an
    // empty script, so every box takes its default.
    EnvironmentBoxes(const char* logPath, const char* answersPath) {
        if (logPath != nullptr) logPath_ = logPath;
        if (answersPath != nullptr) {
            std::ifstream in(answersPath);
            // Every line is one answer, an empty one too (it gives the
            // default button).
            for (std::string line; std::getline(in, line);) {
                // Trailing CR, spaces and tabs are cut, so a script saved with CR LF still matches
                // the names.
                while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
                    line.pop_back();
                answers_.push_back(line);
            }
        }
    }

    Answer Show(const BoxRequest& box) override {
        Answer answer = DefaultAnswer(box);
        // Each box uses up one script line whether it matches or not. A name that is not one of
        // this box's answers leaves the default, and names are compared exactly, so "yes" is not
        // "Yes".
        if (next_ < answers_.size()) {
            const std::string& wanted = answers_[next_++];
            for (const Answer a : AnswersOf(box.buttons))
                if (AnswerName(a) == wanted) answer = a;
        }
        if (!logPath_.empty()) {
            // The log is opened in append mode for each box, so earlier lines stay and each box is
            // written out once Show returns.
            std::ofstream out(logPath_, std::ios::app | std::ios::binary);
            out << Escape(box.title) << '\t' << ButtonsName(box.buttons) << '\t'
                << IconName(box.icon) << '\t' << Escape(box.text) << '\t' << AnswerName(answer)
                << '\n';
        }
        return answer;
    }

private:
    std::string logPath_;
    std::vector<std::string> answers_;
    std::size_t next_ = 0;
};

QMessageBox::StandardButton StandardOf(Answer a) {
    switch (a) {
        case Answer::OK: return QMessageBox::Ok;
        case Answer::Cancel: return QMessageBox::Cancel;
        case Answer::Abort: return QMessageBox::Abort;
        case Answer::Retry: return QMessageBox::Retry;
        case Answer::Ignore: return QMessageBox::Ignore;
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(Icon icon) {
    switch (icon) {
        case Icon::Critical: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
        case Icon::Exclamation: return QMessageBox::Warning;
        case Icon::Information: return QMessageBox::Information;
        case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A box is at least as wide as its caption, so the title bar shows the
// whole of it ("Dialing " and the name and number, say).
void KeepTitleWhole(QMessageBox& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) return;
    const int width = TitleBarWidth(dialog);
    // The spacer goes in a new bottom row spanning every column, which widens the box without
    // moving its icon, text or buttons; the layout owns it from then on.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

BoxHelp& boxHelp() {
    static BoxHelp help;
    return help;
}

class WindowBoxes final : public MessageBoxService {
public:
    Answer Show(const BoxRequest& box) override {
        // Without a QApplication, whether there is none or only a core one, no window can open:
        // the box goes to stderr and its default answer is taken.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            std::fprintf(stderr, "%s: %s\n", box.title.c_str(), box.text.c_str());
            return DefaultAnswer(box);
        }
        QMessageBox dialog(QtIcon(box.icon), FromAnsi(box.title), FromAnsi(box.text), QMessageBox::NoButton,
                           box.owner);
        KeepTitleWhole(dialog);
        const auto answers = AnswersOf(box.buttons);
        std::vector<QPushButton*> buttons;
        // buttons[i] is the button of answers[i]; the Help button is added after them so these
        // indexes stay aligned.
        for (const Answer a : answers) buttons.push_back(dialog.addButton(StandardOf(a)));
        const auto index = static_cast<std::size_t>(box.defaultButton);
        dialog.setDefaultButton(buttons[index < buttons.size() ? index : 0]);
        QPushButton* help = box.helpContext >= 0 && boxHelp() ? dialog.addButton(QMessageBox::Help) : nullptr;
        dialog.exec();
        // Help answers nothing: the box stays for the user's choice.
        while (help != nullptr && dialog.clickedButton() == help) {
            boxHelp()(box.helpContext);
            dialog.exec();
        }
        // A click on a real button returns its answer. Otherwise the first of Cancel, No or Abort
        // in button order is taken, so closing a YesNoCancel box gives No, and a plain OK box
        // falls through to OK.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (dialog.clickedButton() == buttons[i]) return answers[i];
        // Closed with Escape or the close box: the Cancel-like answer.
        for (const Answer a : answers)
            if (a == Answer::Cancel || a == Answer::No || a == Answer::Abort) return a;
        return answers.front();
    }
};

// Not owned: whoever passes it to SetMessageBoxes keeps it alive while it is installed.
MessageBoxService* installed = nullptr;

MessageBoxService& defaultService() {
    const char* log = std::getenv("QUORVANE_MSGBOX_LOG");
    const char* answers = std::getenv("QUORVANE_MSGBOX_ANSWERS");
    if (log != nullptr || answers != nullptr) {
        // The static is made once, on the first call that finds either variable, with the paths of
        // that moment; later changes to the environment do not reach it.
        static EnvironmentBoxes environment(log, answers);
        return environment;
    }
    static WindowBoxes windows;
    return windows;
}

}  // namespace

std::unique_ptr<MessageBoxService> MakeEnvironmentBoxes(const std::string& logPath,
                                                        const std::string& answersPath) {
    // Empty paths become null so the constructor skips them. The c_str pointers are used only
    // during construction.
    return std::make_unique<EnvironmentBoxes>(logPath.empty() ? nullptr : logPath.c_str(),
                                              answersPath.empty() ? nullptr : answersPath.c_str());
}

std::unique_ptr<MessageBoxService> MakeWindowBoxes() { return std::make_unique<WindowBoxes>(); }

MessageBoxService& messageBoxes() { return installed ? *installed : defaultService(); }

void SetMessageBoxes(MessageBoxService* replacement) { installed = replacement; }

void SetBoxHelp(BoxHelp help) { boxHelp() = std::move(help); }

Answer ShowBox(const std::string& text, Buttons buttons, Icon icon, const std::string& title,
               int defaultButton) {
    return messageBoxes().Show(BoxRequest{title, text, buttons, icon, defaultButton});
}

Answer ShowOwnedBox(QWidget* owner, const std::string& text, Buttons buttons, Icon icon, const std::string& title,
                    int defaultButton) {
    BoxRequest box{title, text, buttons, icon, defaultButton};
    box.owner = owner;
    return messageBoxes().Show(box);
}

std::string ButtonsName(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK: return "OK";
        case Buttons::OKCancel: return "OKCancel";
        case Buttons::YesNo: return "YesNo";
        case Buttons::YesNoCancel: return "YesNoCancel";
        case Buttons::RetryCancel: return "RetryCancel";
        case Buttons::AbortRetryIgnore: return "AbortRetryIgnore";
    }
    // The returns after each switch give a name for a value outside the enumerators.
    return "OK";
}

std::string AnswerName(Answer answer) {
    switch (answer) {
        case Answer::OK: return "OK";
        case Answer::Cancel: return "Cancel";
        case Answer::Abort: return "Abort";
        case Answer::Retry: return "Retry";
        case Answer::Ignore: return "Ignore";
        case Answer::Yes: return "Yes";
        case Answer::No: return "No";
    }
    return "OK";
}

std::vector<Answer> AnswersOf(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK: return {Answer::OK};
        case Buttons::OKCancel: return {Answer::OK, Answer::Cancel};
        case Buttons::YesNo: return {Answer::Yes, Answer::No};
        case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
        case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
        case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::OK};
}

}  // namespace platform
