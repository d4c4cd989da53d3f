#pragma once
// SerialLink over QSerialPort; the receive notice is its readyRead.
#include "monitor/devices/SerialLink.h"

#include <QSerialPort>

namespace devices {

class QtSerialLink final : public SerialLink {
public:
    QtSerialLink();
    ~QtSerialLink() override;

    SerialOpenError Open(int port, std::string& description) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }
    void Configure(const SerialSettings& settings) override;
    void Write(std::string_view bytes) override;
    bool ReadChar(char& c) override;
    bool HasInput() override;
    void ClearInput() override;
    bool DataTerminalReady() override;
    void SetDataTerminalReady(bool on) override;

private:
    void Apply();
    void CloseLostPort();

    QSerialPort port_;
    SerialSettings settings_;
};

}  // namespace devices
