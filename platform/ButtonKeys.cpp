#include "platform/ButtonKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QShortcut>

namespace platform {

namespace {

// Watches the keys typed into one window. A menu bar takes the underlined
// letters of its titles as shortcuts of its own, and two shortcuts on one
// key leave Qt undecided: the first press only moves the focus to the
// button. Taking the key before Qt looks for shortcuts (the override asked
// of the focused control) and pressing the button settles it.
class ButtonLetters final : public QObject {
public:
    explicit ButtonLetters(QWidget* window) : QObject(window), window_(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        const auto* target = qobject_cast<QWidget*>(watched);
        if (target == nullptr || target->window() != window_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QAbstractButton* button = ButtonOf(*key);
        if (button == nullptr) return false;
        if (type == QEvent::ShortcutOverride) {
            key->accept();
        } else {
            button->setFocus(Qt::ShortcutFocusReason);
            button->animateClick();
        }
        return true;
    }

private:
    // The shown, enabled button whose letter the key is, when a menu title
    // of the window underlines that letter too.
    QAbstractButton* ButtonOf(const QKeyEvent& key) const {
        if (key.modifiers() != Qt::AltModifier || key.key() < Qt::Key_0 || key.key() > Qt::Key_Z) return nullptr;
        const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
        if (!MenuTakes(pressed)) return nullptr;
        for (QAbstractButton* button : window_->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled() && button->window() == window_ &&
                QKeySequence::mnemonic(button->text()) == pressed)
                return button;
        return nullptr;
    }

    // The window's own menu bar, or one of the windows it belongs to.
    bool MenuTakes(const QKeySequence& pressed) const {
        for (const QWidget* w = window_; w != nullptr; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            for (const QMenuBar* bar : w->findChildren<QMenuBar*>())
                for (const QAction* title : bar->actions())
                    if (title->isVisible() && QKeySequence::mnemonic(title->text()) == pressed) return true;
        return false;
    }

    QWidget* window_;
};

}  // namespace

void PressOnEscape(QAbstractButton* button) {
    // The shortcut belongs to the button, so it answers only while the
    // button is shown and enabled, in whatever window holds it by then.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), button);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, button, [button] { button->animateClick(); });
}

void ButtonLettersBeforeMenus(QWidget* window) { new ButtonLetters(window); }

}  // namespace platform
