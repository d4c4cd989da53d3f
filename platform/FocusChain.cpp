#include "platform/FocusChain.h"

#include <QWidget>

namespace platform {

QWidget* FirstTabStop(QWidget* within) {
    if (!within) return nullptr;
    // The chain runs through the whole window; the part's controls need not
    // follow one another in it.
    for (QWidget* w = within->nextInFocusChain(); w != within; w = w->nextInFocusChain())
        if (within->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(within->window()) &&
            w->isEnabled())
            return w;
    return nullptr;
}

}  // namespace platform
