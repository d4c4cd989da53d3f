#pragma once
// The environment of a real program run offscreen in a sandbox folder: its
// own home, settings stores, data root and runtime folder under dir, and a
// box log so no box waits for a click.
#include "tests/support/TestEnv.h"

#include <QProcessEnvironment>

#include <filesystem>
#include <string>

namespace mainwindow::testing {

// The data root is dir/common; the folders are made.
inline QProcessEnvironment SandboxEnvironment(const qvtest::TempDir& dir) {
    namespace fs = std::filesystem;
    const std::string runtime = dir / "run";
    for (const auto& folder : {dir / "common", dir / "home", dir / "data", dir / "config", runtime})
        fs::create_directories(folder);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    const auto set = [&env](const char* name, const std::string& value) {
        env.insert(name, QString::fromStdString(value));
    };
    set("QT_QPA_PLATFORM", "offscreen");
    set("HOME", dir / "home");
    set("QUORVANE_COMMON_APPDATA", dir / "common");
    set("XDG_DATA_HOME", dir / "data");
    set("XDG_CONFIG_HOME", dir / "config");
    set("XDG_RUNTIME_DIR", runtime);
    set("QUORVANE_MSGBOX_LOG", dir / "boxes.log");
    return env;
}

}  // namespace mainwindow::testing
