#pragma once
// SerialLink over QSerialPort. The port lives on a thread of its own that
// takes every character as it arrives and stamps it with the clock's tick,
// so the time a record came is known however long the UI thread takes to
// reach it; the receive notice goes to the thread that made the link.
#include "monitor/devices/SerialLink.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

class QFileSystemWatcher;
class QSerialPort;

namespace devices {

class QtSerialLink final : public SerialLink {
public:
    QtSerialLink();
    ~QtSerialLink() override;
    QtSerialLink(const QtSerialLink&) = delete;
    QtSerialLink& operator=(const QtSerialLink&) = delete;

    SerialOpenError Open(int port, std::string& description) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    void Configure(const SerialSettings& settings) override;
    void Write(std::string_view bytes) override;
    bool ReadChar(char& c) override;
    bool HasInput() override;
    void ClearInput() override;
    bool DataTerminalReady() override;
    void SetDataTerminalReady(bool on) override;
    std::int64_t ArrivalTick() const override { return arrivalTick_; }
    std::string DeviceAt(int port) const override;
    void WatchPortName(int port, std::function<void()> changed) override;
    void StopWatchingPortName() override;

private:
    struct Arrived {
        std::string bytes;
        std::int64_t tick = 0;
    };

    // Runs work on the port's thread and waits for it.
    void OnPortThread(const std::function<void()>& work) const;
    // On the port's thread:
    SerialOpenError OpenThere(const std::string& path, std::string& description);
    void Apply(const SerialSettings& settings);
    void TakeArrived();
    void CloseLostPort();
    void ForgetInput();

    QThread thread_;
    QObject* portSide_;             // lives on thread_
    QSerialPort* port_ = nullptr;   // made, used and deleted on thread_
    QObject windowSide_;            // where the notices are delivered
    SerialSettings settings_;
    std::atomic<bool> open_{false};
    // Tells a loss of the device opened before apart from one of today's.
    std::atomic<int> opened_{0};
    std::atomic<bool> noticePosted_{false};
    std::mutex inputMutex_;
    std::deque<Arrived> input_;     // guarded by inputMutex_
    std::size_t readAt_ = 0;        // into input_.front(); guarded
    std::int64_t arrivalTick_ = 0;  // UI thread only
    std::unique_ptr<QFileSystemWatcher> watcher_;
    int watches_ = 0;  // a notice of an earlier watch is dropped
};

}  // namespace devices
