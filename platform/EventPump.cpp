/*
 * Runs queued Qt events now, but only once an application object exists.
 */
#include "platform/EventPump.h"

#include <QCoreApplication>

namespace platform {

void PumpPendingMessages() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

}  // namespace platform
