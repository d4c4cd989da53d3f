/*
 * Builds the monitor's sandbox inside a temporary folder and starts the copied binary there, with
 * an environment made from scratch. Rows reads the caller-list log that this environment points
 * to. The free functions read the simulator's log and split or search files.
 */
#include "tests/support/MonitorSandbox.h"

#include <filesystem>
#include <sstream>

namespace qvtest {

namespace fs = std::filesystem;

MonitorSandbox::MonitorSandbox(const TempDir& dir)
    : root_(dir.path()), data_(dir / "common/Quorvane Software/Quorvane Verasco"), program_(dir / "bin/QuorvaneDrolm") {
    for (const char* folder : {"bin", "home", "data", "config", "run"}) fs::create_directories(dir / folder);
    fs::create_directories(data_);
    // Exactly 0700, as Qt expects of a runtime folder.
    fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
    // copy_file throws when the target exists, so each sandbox needs a fresh folder.
    fs::copy_file(BinFolder() + "/QuorvaneDrolm", program_);
    // The monitor opens its network part from beside its binary.
    fs::copy_file(BinFolder() + "/QuorvaneNetwork.so", dir / "bin/QuorvaneNetwork.so");
    // The monitor names unknown callers from "NPA.txt" beside its binary.
    WriteFile(dir / "bin/NPA.txt", "212 New York, NY\r\n415 San Francisco, CA\r\n");
}

std::string MonitorSandbox::Rows() const {
    const std::string rows = root_ + "/rows.log";
    return fs::exists(rows) ? ReadFile(rows) : "";
}

QProcessEnvironment MonitorSandbox::Environment() const {
    // Starts empty, so none of this process's environment reaches the monitor except the variables
    // set below.
    QProcessEnvironment env;
    const auto set = [&env](const char* name, const std::string& value) {
        env.insert(name, QString::fromStdString(value));
    };
    set("PATH", "/usr/bin:/bin");
    set("QT_QPA_PLATFORM", "offscreen");
    set("HOME", root_ + "/home");
    set("QUORVANE_COMMON_APPDATA", root_ + "/common");
    set("XDG_DATA_HOME", root_ + "/data");
    set("XDG_CONFIG_HOME", root_ + "/config");
    set("XDG_RUNTIME_DIR", root_ + "/run");
    set("QUORVANE_MSGBOX_LOG", root_ + "/boxes.log");
    set("QUORVANE_CALLER_LIST_LOG", root_ + "/rows.log");
    // The time zone too: a test that needs midnight soon sets one.
    for (const char* kept : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TZ"})
        if (const char* value = std::getenv(kept)) set(kept, value);
    return env;
}

bool MonitorSandbox::StartOnPort(QProcess& monitor, const std::string& device,
                                 const std::function<void()>& inChild) const {
    QProcessEnvironment env = Environment();
    env.insert("QUORVANE_COM1", QString::fromStdString(device));
    monitor.setProcessEnvironment(env);
    // The modifier runs in the forked child before exec, which is where HeldWrites installs its
    // filter.
    if (inChild) monitor.setChildProcessModifier(inChild);
    monitor.setProcessChannelMode(QProcess::ForwardedChannels);
    monitor.start(QString::fromStdString(program_), {});
    return monitor.waitForStarted(5000);
}

std::string SimulatorReceived(const std::string& log) {
    std::string text;
    std::istringstream in(fs::exists(log) ? ReadFile(log) : "");
    long long ms = 0;
    std::string hex;
    while (in >> ms >> hex) text += static_cast<char>(std::stoi(hex, nullptr, 16));
    return text;
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    // Text after the last CR LF is dropped: "a\r\nb" gives only "a\r\n".
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end + 2 - start));
    return lines;
}

bool FileHolds(const std::string& path, const std::string& text) {
    return fs::exists(path) && ReadFile(path).find(text) != std::string::npos;
}

}  // namespace qvtest
