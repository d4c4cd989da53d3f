#include "monitor/devices/QtSerialLink.h"

#include "platform/PortMap.h"

#include <QFileSystemWatcher>
#include <QSerialPort>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace devices {

QtSerialLink::QtSerialLink() : portSide_(new QObject) {
    portSide_->moveToThread(&thread_);
    thread_.start();
    OnPortThread([this] {
        port_ = new QSerialPort(portSide_);
        QObject::connect(port_, &QSerialPort::readyRead, portSide_, [this] { TakeArrived(); });
        // A device that went away keeps the port readable for ever (each
        // read fails at once): the port is closed, after the signal has
        // returned.
        QObject::connect(
            port_, &QSerialPort::errorOccurred, portSide_,
            [this](QSerialPort::SerialPortError error) {
                if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) CloseLostPort();
            },
            Qt::QueuedConnection);
    });
}

QtSerialLink::~QtSerialLink() {
    StopWatchingPortName();
    OnPortThread([this] {
        delete port_;
        port_ = nullptr;
    });
    thread_.quit();
    thread_.wait();
    delete portSide_;
}

void QtSerialLink::OnPortThread(const std::function<void()>& work) const {
    QMetaObject::invokeMethod(portSide_, work, Qt::BlockingQueuedConnection);
}

void QtSerialLink::TakeArrived() {
    const QByteArray bytes = port_->readAll();
    if (bytes.isEmpty()) return;
    const std::int64_t tick = platform::clock().TickMs();
    {
        const std::lock_guard<std::mutex> lock(inputMutex_);
        input_.push_back({bytes.toStdString(), tick});
    }
    // One notice at a time: the receiver reads all there is.
    if (noticePosted_.exchange(true)) return;
    QMetaObject::invokeMethod(
        &windowSide_,
        [this] {
            noticePosted_ = false;
            NotifyReceived();
        },
        Qt::QueuedConnection);
}

// The characters that came before the loss are delivered first: the
// notice queues behind theirs.
void QtSerialLink::CloseLostPort() {
    if (!port_->isOpen()) return;
    const std::string why = port_->errorString().toStdString();
    port_->clearError();
    port_->close();
    open_ = false;
    const std::int64_t tick = platform::clock().TickMs();
    const int opened = opened_;
    QMetaObject::invokeMethod(
        &windowSide_,
        [this, why, tick, opened] {
            // The port was opened again meanwhile: that loss is old news.
            if (opened != opened_) return;
            arrivalTick_ = tick;
            NotifyLost(why);
        },
        Qt::QueuedConnection);
}

void QtSerialLink::ForgetInput() {
    const std::lock_guard<std::mutex> lock(inputMutex_);
    input_.clear();
    readAt_ = 0;
}

SerialOpenError QtSerialLink::Open(int port, std::string& description) {
    const std::string path = platform::SerialDevicePath(port);
    if (path.empty()) return SerialOpenError::InvalidPort;
    SerialOpenError result = SerialOpenError::Other;
    OnPortThread([&] { result = OpenThere(path, description); });
    return result;
}

SerialOpenError QtSerialLink::OpenThere(const std::string& path, std::string& description) {
    if (port_->isOpen()) port_->close();
    open_ = false;
    ForgetInput();
    ++opened_;
    port_->setPortName(QString::fromStdString(path));
    if (port_->open(QIODevice::ReadWrite)) {
        Apply(settings_);
        open_ = true;
        return SerialOpenError::None;
    }
    const QSerialPort::SerialPortError error = port_->error();
    description = port_->errorString().toStdString();
    port_->clearError();
    if (error == QSerialPort::DeviceNotFoundError) return SerialOpenError::InvalidPort;
    // A device we may open but cannot is held by another program (its lock
    // or exclusive mode refuses us).
    if (error == QSerialPort::PermissionError && ::access(path.c_str(), R_OK | W_OK) == 0)
        return SerialOpenError::InUse;
    if (error == QSerialPort::OpenError) return SerialOpenError::InUse;
    return SerialOpenError::Other;
}

void QtSerialLink::Close() {
    OnPortThread([this] {
        if (port_->isOpen()) port_->close();
        open_ = false;
        ForgetInput();
    });
}

void QtSerialLink::Configure(const SerialSettings& settings) {
    settings_ = settings;
    OnPortThread([this, settings] {
        if (port_->isOpen()) Apply(settings);
    });
}

void QtSerialLink::Apply(const SerialSettings& settings) {
    port_->setBaudRate(settings.baud);
    const int bits = settings.dataBits >= 5 && settings.dataBits <= 8 ? settings.dataBits : 8;
    port_->setDataBits(static_cast<QSerialPort::DataBits>(bits));
    switch (settings.parity) {
        case 'E': port_->setParity(QSerialPort::EvenParity); break;
        case 'O': port_->setParity(QSerialPort::OddParity); break;
        case 'M': port_->setParity(QSerialPort::MarkParity); break;
        case 'S': port_->setParity(QSerialPort::SpaceParity); break;
        default: port_->setParity(QSerialPort::NoParity); break;
    }
    port_->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_->setFlowControl(settings.rtsFlow ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
}

void QtSerialLink::Write(std::string_view bytes) {
    if (!open_) return;
    OnPortThread([this, bytes] {
        if (!port_->isOpen()) return;
        port_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        port_->flush();
    });
}

bool QtSerialLink::ReadChar(char& c) {
    const std::lock_guard<std::mutex> lock(inputMutex_);
    if (input_.empty()) return false;
    const Arrived& first = input_.front();
    c = first.bytes[readAt_];
    arrivalTick_ = first.tick;
    if (++readAt_ == first.bytes.size()) {
        input_.pop_front();
        readAt_ = 0;
    }
    return true;
}

// The port's thread reads whatever the system received, events handled
// here or not.
bool QtSerialLink::HasInput() {
    const std::lock_guard<std::mutex> lock(inputMutex_);
    return !input_.empty();
}

void QtSerialLink::ClearInput() {
    OnPortThread([this] {
        if (port_->isOpen()) {
            port_->clear(QSerialPort::Input);
            port_->readAll();
        }
        ForgetInput();
    });
}

bool QtSerialLink::DataTerminalReady() {
    bool on = false;
    OnPortThread([&] { on = port_->isOpen() && port_->isDataTerminalReady(); });
    return on;
}

void QtSerialLink::SetDataTerminalReady(bool on) {
    OnPortThread([this, on] {
        if (!port_->isOpen()) return;
        // A port without modem lines (a pseudo-terminal) refuses; that is
        // no fault of the port.
        if (!port_->setDataTerminalReady(on)) port_->clearError();
    });
}

// The name's own entry and the device it leads to, each with the time it
// was made: a link pointed elsewhere, or a pseudo-terminal made anew under
// a number used before, tells apart from the one seen last.
std::string QtSerialLink::DeviceAt(int port) const {
    const std::string path = platform::SerialDevicePath(port);
    struct stat name{}, device{};
    if (path.empty() || ::lstat(path.c_str(), &name) != 0 || ::stat(path.c_str(), &device) != 0) return "";
    const auto stamp = [](const struct stat& s) {
        return std::to_string(s.st_dev) + ":" + std::to_string(s.st_ino) + ":" + std::to_string(s.st_rdev) + "@" +
               std::to_string(s.st_ctim.tv_sec) + "." + std::to_string(s.st_ctim.tv_nsec);
    };
    return stamp(name) + " " + stamp(device);
}

// A device that comes back, or a link made anew, is an entry that changes
// in the name's folder. The notice comes after the watcher's signal, so
// the listener may stop the watch.
void QtSerialLink::WatchPortName(int port, std::function<void()> changed) {
    StopWatchingPortName();
    const std::string path = platform::SerialDevicePath(port);
    if (path.empty()) return;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    watcher_ = std::make_unique<QFileSystemWatcher>();
    if (!watcher_->addPath(QString::fromStdString(folder.empty() ? "." : folder))) {
        watcher_.reset();
        return;
    }
    const int watch = ++watches_;
    QObject::connect(
        watcher_.get(), &QFileSystemWatcher::directoryChanged, &windowSide_,
        [this, watch, changed = std::move(changed)] {
            if (watch == watches_ && watcher_) changed();
        },
        Qt::QueuedConnection);
}

void QtSerialLink::StopWatchingPortName() {
    ++watches_;
    watcher_.reset();
}

std::unique_ptr<SerialLink> MakeQtSerialLink() { return std::make_unique<QtSerialLink>(); }

}  // namespace devices
