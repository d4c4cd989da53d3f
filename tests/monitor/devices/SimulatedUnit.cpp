#include "tests/monitor/devices/SimulatedUnit.h"

#include "tests/support/TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace devtest {

SimulatedUnit::SimulatedUnit(const std::string& folder, int unitModel, const std::string& scriptPath, int port,
                             const QStringList& extra) {
    log_ = folder + "/bytes.log";
    const QStringList args = {"--model", QString::number(unitModel), "--script", QString::fromStdString(scriptPath),
                              "--log", QString::fromStdString(log_)};
    process_.start(QString::fromStdString(qvtest::BinFolder() + "/unit-sim"), args + extra);
    process_.waitForStarted(5000);
    while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
    }
    path_ = process_.readLine().trimmed().toStdString();
    setenv(("QUORVANE_COM" + std::to_string(port)).c_str(), path_.c_str(), 1);
}

SimulatedUnit::~SimulatedUnit() {
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(1000);
}

std::vector<std::pair<long long, char>> SimulatedUnit::Received() const {
    std::vector<std::pair<long long, char>> bytes;
    std::istringstream in(std::filesystem::exists(log_) ? qvtest::ReadFile(log_) : "");
    long long ms = 0;
    std::string hex;
    while (in >> ms >> hex) bytes.emplace_back(ms, static_cast<char>(std::stoi(hex, nullptr, 16)));
    return bytes;
}

std::string SimulatedUnit::ReceivedText() const {
    std::string text;
    for (const auto& b : Received()) text += b.second;
    return text;
}

}  // namespace devtest
