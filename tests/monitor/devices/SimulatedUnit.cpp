#include "tests/monitor/devices/SimulatedUnit.h"

#include "tests/support/TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace devtest {

std::string StartPtyPeer(QProcess& process, const std::string& program, const QStringList& args, int port) {
    process.start(QString::fromStdString(qvtest::BinFolder() + "/" + program), args);
    process.waitForStarted(5000);
    while (!process.canReadLine() && process.waitForReadyRead(5000)) {
    }
    const std::string path = process.readLine().trimmed().toStdString();
    setenv(("QUORVANE_COM" + std::to_string(port)).c_str(), path.c_str(), 1);
    return path;
}

std::vector<std::pair<long long, char>> ReadByteLog(const std::string& path) {
    std::vector<std::pair<long long, char>> bytes;
    std::istringstream in(std::filesystem::exists(path) ? qvtest::ReadFile(path) : "");
    long long ms = 0;
    std::string hex;
    while (in >> ms >> hex) bytes.emplace_back(ms, static_cast<char>(std::stoi(hex, nullptr, 16)));
    return bytes;
}

SimulatedUnit::SimulatedUnit(const std::string& folder, int unitModel, const std::string& scriptPath, int port,
                             const QStringList& extra) {
    log_ = folder + "/bytes.log";
    const QStringList args = {"--model", QString::number(unitModel), "--script", QString::fromStdString(scriptPath),
                              "--log", QString::fromStdString(log_)};
    path_ = StartPtyPeer(process_, "unit-sim", args + extra, port);
}

SimulatedUnit::~SimulatedUnit() {
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(1000);
}

std::vector<std::pair<long long, char>> SimulatedUnit::Received() const { return ReadByteLog(log_); }

std::string SimulatedUnit::ReceivedText() const {
    std::string text;
    for (const auto& b : Received()) text += b.second;
    return text;
}

}  // namespace devtest
