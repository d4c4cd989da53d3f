#include "tests/support/PlantedOpener.h"

#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

namespace qvtest {

PlantedOpener::PlantedOpener()
    : path_(qgetenv("PATH")), before_(&platform::messageBoxes()), windowBoxes_(platform::MakeWindowBoxes()) {
    // dir_ goes first, so its xdg-open is found before any other on PATH.
    qputenv("PATH", QByteArray::fromStdString(dir_.path()) + ":" + path_);
    platform::SetMessageBoxes(windowBoxes_.get());
}

PlantedOpener::~PlantedOpener() {
    platform::SetMessageBoxes(before_);
    qputenv("PATH", path_);
}

std::string PlantedOpener::HandedPath() const { return dir_ / "handed"; }

void PlantedOpener::EndsWith(int status) {
    // The record starts empty, so Handed reflects only the runs made after this call.
    std::filesystem::remove(HandedPath());
    const std::string script = dir_ / "xdg-open";
    // The script appends its first argument and a newline to the record, then exits with status.
    // For example, EndsWith(3) writes a script ending in exit 3.
    WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + HandedPath() + "'\nexit " + std::to_string(status) + "\n");
    // owner_all lets the owner execute the script.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

std::string PlantedOpener::Handed() const {
    return std::filesystem::exists(HandedPath()) ? ReadFile(HandedPath()) : std::string();
}

std::optional<PlantedOpener::ShownBox> PlantedOpener::BoxAfter(const std::function<void()>& command,
                                                               const std::string& handed, bool expected) {
    std::optional<ShownBox> seen;
    QTimer watch;
    watch.setInterval(20);
    // The box runs a loop of its own: the watch looks at it from there.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Every 20 ms, looks at the active modal widget; only a box the X server reports as
        // viewable counts, and only the first one is recorded.
        if (!box || !x_.Viewable(*box) || seen) return;
        seen = ShownBox{box->windowTitle().toStdString(), box->text().toStdString()};
        for (QAbstractButton* button : box->buttons()) {
            const auto which = box->standardButton(button);
            // Clicking OK or Abort ends the box's own loop, so command can return.
            if (which == QMessageBox::Ok || which == QMessageBox::Abort) button->click();
        }
    });
    watch.start();
    command();
    // The opener is done once it noted what it was handed; a box it causes
    // comes from the program's event loop after that.
    EXPECT_TRUE(WaitFor([&] { return Handed() == handed + "\n"; }, 10000)) << Handed();
    // Waits 10 s for a box when one is expected; otherwise the program gets 2 s to show one
    // anyway.
    WaitFor([&] { return seen.has_value(); }, expected ? 10000 : 2000);
    return seen;
}

std::optional<PlantedOpener::ShownBox> PlantedOpener::BoxWhenNothingOpened(const std::function<void()>& command,
                                                                           const std::string& handed) {
    EndsWith(0);
    // First pass: the script exits with 0, so any box shown here is a failure.
    if (const auto box = BoxAfter(command, handed, false))
        ADD_FAILURE() << "a box though the desktop opened " << handed << ": " << box->title << ": " << box->text;
    EndsWith(3);
    return BoxAfter(command, handed, true);
}

}  // namespace qvtest
