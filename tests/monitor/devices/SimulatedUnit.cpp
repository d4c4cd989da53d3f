/*
 * Runs the unit simulator as a child process for a test and reads the pty path it prints as its
 * first line. That path, or a link standing for it, goes into QUORVANE_COM<port> for the monitor
 * to open. SimulatedUnit starts the simulator in its constructor and stops it in its destructor.
 * Received rereads the byte log on each call.
 */
#include "tests/monitor/devices/SimulatedUnit.h"

#include "tests/support/TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace devtest {

std::string StartPtyPeer(QProcess& process, const std::string& program, const QStringList& args, int port,
                         const std::string& link) {
    QStringList all = args;
    // The link option is appended only when a link name is given.
    if (!link.empty()) all << "--link" << QString::fromStdString(link);
    process.start(QString::fromStdString(qvtest::BinFolder() + "/" + program), all);
    process.waitForStarted(5000);
    // Waits, five seconds at a time, until a whole line is readable. It gives up after any wait
    // that times out.
    while (!process.canReadLine() && process.waitForReadyRead(5000)) {
    }
    std::string path = process.readLine().trimmed().toStdString();
    // With a link, the port is pointed at the link name, not at the printed pty path.
    if (!link.empty() && !path.empty()) path = link;
    setenv(("QUORVANE_COM" + std::to_string(port)).c_str(), path.c_str(), 1);
    return path;
}

void StopPtyPeer(QProcess& process, const std::string& link) {
    process.terminate();
    // Asks the process to end and waits three seconds; only if it has not finished is it killed.
    if (!process.waitForFinished(3000)) process.kill();
    process.waitForFinished(1000);
    // The link is removed here too, since the simulator only removes it when it ends as asked.
    if (!link.empty()) std::filesystem::remove(link);
}

std::vector<std::pair<long long, char>> ReadByteLog(const std::string& path) {
    std::vector<std::pair<long long, char>> bytes;
    // A missing log reads as empty text, so the result is an empty list instead of an error.
    std::istringstream in(std::filesystem::exists(path) ? qvtest::ReadFile(path) : "");
    long long ms = 0;
    std::string hex;
    while (in >> ms >> hex) bytes.emplace_back(ms, static_cast<char>(std::stoi(hex, nullptr, 16)));
    return bytes;
}

SimulatedUnit::SimulatedUnit(const std::string& folder, int unitModel, const std::string& scriptPath, int port,
                             const QStringList& extra) {
    log_ = folder + "/bytes.log";
    // A link in the test folder is made only when the extra arguments do not already carry
    // "--link".
    if (!extra.contains("--link")) link_ = folder + "/com" + std::to_string(port);
    const QStringList args = {"--model", QString::number(unitModel), "--script", QString::fromStdString(scriptPath),
                              "--log", QString::fromStdString(log_)};
    path_ = StartPtyPeer(process_, "unit-sim", args + extra, port, link_);
}

SimulatedUnit::~SimulatedUnit() { StopPtyPeer(process_, link_); }

std::vector<std::pair<long long, char>> SimulatedUnit::Received() const { return ReadByteLog(log_); }

std::string SimulatedUnit::ReceivedText() const {
    std::string text;
    for (const auto& b : Received()) text += b.second;
    return text;
}

}  // namespace devtest
