/*
 * Checks a window's keyboard mnemonics. Letters groups by key every shown button, buddied label,
 * checkable group box, visible tab and menu title whose text underlines a letter. Faults first
 * reports each button whose shortcut differs from its underlined letter. It then reports each key
 * claimed more than once, unless exactly two captions form a listed SharedLetter pair.
 */
#include "platform/testing/KeyCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>

#include <map>

namespace platform::testing {
namespace {

std::string Named(const QWidget* w, const QString& text) {
    std::string name = w->metaObject()->className();
    if (!w->objectName().isEmpty()) name += " " + w->objectName().toStdString();
    return name + " \"" + text.toStdString() + "\"";
}

// A widget counts only if its top-level window is this one and it would show when the window does.
// Hidden widgets and those in other windows are skipped.
bool ShownIn(const QWidget& window, const QWidget* w) { return w->window() == &window && w->isVisibleTo(&window); }

struct Claim {
    QString caption;
    std::string owner;
};

class Letters {
public:
    Letters(const QWidget& window, const std::vector<SharedLetter>& shared) : window_(window), shared_(shared) {}

    std::vector<std::string> Faults() {
        // Buttons are walked first, so their shortcut faults come before any duplicate-key lines.
        for (const QAbstractButton* button : window_.findChildren<QAbstractButton*>()) Button(button);
        for (const QLabel* label : window_.findChildren<QLabel*>())
            if (label->buddy() && ShownIn(window_, label)) Take(label->text(), Named(label, label->text()));
        for (const QGroupBox* box : window_.findChildren<QGroupBox*>())
            if (box->isCheckable() && ShownIn(window_, box)) Take(box->title(), Named(box, box->title()));
        for (const QTabBar* tabs : window_.findChildren<QTabBar*>())
            if (ShownIn(window_, tabs))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i)) Take(tabs->tabText(i), Named(tabs, tabs->tabText(i)));
        for (const QMenuBar* bar : window_.findChildren<QMenuBar*>())
            if (ShownIn(window_, bar))
                for (const QAction* title : bar->actions())
                    if (title->isVisible()) Take(title->text(), "menu title \"" + title->text().toStdString() + "\"");
        // std::map orders its entries by QKeySequence, so duplicate lines come in key order, not
        // widget order.
        for (const auto& [key, claims] : claims_) {
            if (claims.size() < 2 || Intended(claims)) continue;
            // For example, buttons "&Save" and "&Search" give "Alt+S is underlined 2 times:"
            // followed by both owners.
            std::string line = key.toString().toStdString() + " is underlined " + std::to_string(claims.size()) + " times:";
            for (std::size_t i = 0; i < claims.size(); ++i) line += (i ? ", " : " ") + claims[i].owner;
            faults_.push_back(line);
        }
        return faults_;
    }

private:
    void Button(const QAbstractButton* button) {
        if (!ShownIn(window_, button)) return;
        // mnemonic gives Alt plus the letter after a single &. A caption without one claims no
        // key.
        const QKeySequence letter = QKeySequence::mnemonic(button->text());
        if (letter.isEmpty()) return;
        Take(button->text(), Named(button, button->text()));
        // A missing shortcut, or one that differs from the underlined letter, is reported as its
        // own fault, besides any duplicate.
        if (button->shortcut() != letter)
            faults_.push_back(Named(button, button->text()) + " underlines " + letter.toString().toStdString() +
                              " but answers " + (button->shortcut().isEmpty() ? std::string("no key")
                                                                              : button->shortcut().toString().toStdString()));
    }

    void Take(const QString& text, const std::string& owner) {
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (!letter.isEmpty()) claims_[letter].push_back({text, owner});
    }

    bool Intended(const std::vector<Claim>& claims) const {
        // Only a pair can be allowed; three or more claims on one key are always reported.
        // Captions are compared as written, & marks included, in either order.
        if (claims.size() != 2) return false;
        const std::string a = claims[0].caption.toStdString(), b = claims[1].caption.toStdString();
        for (const SharedLetter& s : shared_)
            if ((s.first == a && s.second == b) || (s.first == b && s.second == a)) return true;
        return false;
    }

    const QWidget& window_;
    const std::vector<SharedLetter>& shared_;
    std::map<QKeySequence, std::vector<Claim>> claims_;
    std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> KeyFaults(const QWidget& window, const std::vector<SharedLetter>& shared) {
    // A fresh Letters is built on each call, so claims and faults never carry over between calls.
    return Letters(window, shared).Faults();
}

}  // namespace platform::testing
