#include "reports/generator/HostWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

// Xlib's macros come after every C++ header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace HostWindow {

namespace {

Display* X11Display() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

// Qt clears the hint of an ordinary window each time it shows it, so it is
// set again right after every showing. The hint is data on our own window:
// a handle that names no window does no harm.
class TransientHint final : public QObject {
public:
    TransientHint(QWidget& window, Window host) : QObject(&window), window_(window), host_(host) {
        window.installEventFilter(this);
        if (window.isVisible()) Apply();
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &window_ && e->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { Apply(); });
        return false;
    }

private:
    void Apply() {
        Display* display = X11Display();
        if (display == nullptr) return;
        XSetTransientForHint(display, static_cast<Window>(window_.winId()), host_);
        XFlush(display);
    }

    QWidget& window_;
    Window host_;
};

}  // namespace

void AttachTransient(QWidget& window, std::int32_t handle) {
    if (QGuiApplication::platformName() != "xcb" || handle == 0 || X11Display() == nullptr) return;
    new TransientHint(window, static_cast<Window>(static_cast<std::uint32_t>(handle)));
}

QPoint ClientOrigin(std::int32_t handle) {
    if (QGuiApplication::platformName() != "xcb" || handle == 0) return {};
    Display* display = X11Display();
    if (display == nullptr) return {};
    // A handle that names no window must not end the program.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int x = 0, y = 0;
    Window child = 0;
    const Bool found = XTranslateCoordinates(display, static_cast<Window>(static_cast<std::uint32_t>(handle)),
                                             DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found ? QPoint(x, y) : QPoint();
}

}  // namespace HostWindow
