// On X11 the report window started with the monitor's window handle is
// transient for that window (runs on Xvfb in the test command).
#include "reports/generator/report/fReport.h"

#include "platform/testing/ScriptedMessageBoxes.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Xlib's macros (None, Status...) come last, after every C++ header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

TEST(ReportWindowOnX11, IsTransientForTheMonitorsWindow) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X display: scripts/test.sh runs it under xvfb-run";
    platform::testing::ScriptedMessageBoxes boxes;
    QWidget monitor;
    monitor.setWindowTitle("QuorvaneDrolm");
    monitor.show();
    const auto handle = static_cast<unsigned long>(monitor.winId());
    fReport window;
    window.Form_Load("h=" + std::to_string(handle));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown().empty());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window parent = 0;
    const Status found = XGetTransientForHint(display, static_cast<Window>(window.winId()), &parent);
    XCloseDisplay(display);
    EXPECT_NE(found, 0);
    EXPECT_EQ(parent, handle);
    window.close();
}

}  // namespace
