#include "monitor/devices/QtSerialLink.h"

#include "platform/PortMap.h"

#include <unistd.h>

namespace devices {

QtSerialLink::QtSerialLink() {
    QObject::connect(&port_, &QSerialPort::readyRead, [this] { NotifyReceived(); });
    // A device that went away keeps the port readable for ever (each read
    // fails at once): the port is closed, after the signal has returned.
    QObject::connect(
        &port_, &QSerialPort::errorOccurred, &port_,
        [this](QSerialPort::SerialPortError error) {
            if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) CloseLostPort();
        },
        Qt::QueuedConnection);
}

void QtSerialLink::CloseLostPort() {
    if (!port_.isOpen()) return;
    const std::string why = port_.errorString().toStdString();
    port_.clearError();
    port_.close();
    NotifyLost(why);
}

QtSerialLink::~QtSerialLink() { Close(); }

SerialOpenError QtSerialLink::Open(int port, std::string& description) {
    const std::string path = platform::SerialDevicePath(port);
    if (path.empty()) return SerialOpenError::InvalidPort;
    if (port_.isOpen()) port_.close();
    port_.setPortName(QString::fromStdString(path));
    if (port_.open(QIODevice::ReadWrite)) {
        Apply();
        return SerialOpenError::None;
    }
    const QSerialPort::SerialPortError error = port_.error();
    description = port_.errorString().toStdString();
    port_.clearError();
    if (error == QSerialPort::DeviceNotFoundError) return SerialOpenError::InvalidPort;
    // A device we may open but cannot is held by another program (its lock
    // or exclusive mode refuses us).
    if (error == QSerialPort::PermissionError && ::access(path.c_str(), R_OK | W_OK) == 0)
        return SerialOpenError::InUse;
    if (error == QSerialPort::OpenError) return SerialOpenError::InUse;
    return SerialOpenError::Other;
}

void QtSerialLink::Close() {
    if (port_.isOpen()) port_.close();
}

void QtSerialLink::Configure(const SerialSettings& settings) {
    settings_ = settings;
    if (port_.isOpen()) Apply();
}

void QtSerialLink::Apply() {
    port_.setBaudRate(settings_.baud);
    const int bits = settings_.dataBits >= 5 && settings_.dataBits <= 8 ? settings_.dataBits : 8;
    port_.setDataBits(static_cast<QSerialPort::DataBits>(bits));
    switch (settings_.parity) {
        case 'E': port_.setParity(QSerialPort::EvenParity); break;
        case 'O': port_.setParity(QSerialPort::OddParity); break;
        case 'M': port_.setParity(QSerialPort::MarkParity); break;
        case 'S': port_.setParity(QSerialPort::SpaceParity); break;
        default: port_.setParity(QSerialPort::NoParity); break;
    }
    port_.setStopBits(settings_.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(settings_.rtsFlow ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
}

void QtSerialLink::Write(std::string_view bytes) {
    if (!port_.isOpen()) return;
    port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    port_.flush();
}

bool QtSerialLink::ReadChar(char& c) { return port_.isOpen() && port_.getChar(&c); }

bool QtSerialLink::HasInput() {
    if (!port_.isOpen()) return false;
    if (port_.bytesAvailable() > 0) return true;
    port_.waitForReadyRead(0);
    return port_.bytesAvailable() > 0;
}

void QtSerialLink::ClearInput() {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    port_.readAll();
}

bool QtSerialLink::DataTerminalReady() { return port_.isOpen() && port_.isDataTerminalReady(); }

void QtSerialLink::SetDataTerminalReady(bool on) {
    if (!port_.isOpen()) return;
    // A port without modem lines (a pseudo-terminal) refuses; that is no
    // fault of the port.
    if (!port_.setDataTerminalReady(on)) port_.clearError();
}

std::unique_ptr<SerialLink> MakeQtSerialLink() { return std::make_unique<QtSerialLink>(); }

}  // namespace devices
