#pragma once
// The Ethernet unit's side of the network: one UDP socket on the units'
// port; every record goes out as one datagram behind the unit's header
// ("<U>" id "<S>" hardware address "$"), to the unit's destination.
#include <string>

namespace officeunit {

class EthernetWire {
public:
    // own: the unit's address; to: its destination at power-up.
    EthernetWire(std::string own, std::string to) : own_(std::move(own)), to_(std::move(to)) {}
    ~EthernetWire();
    EthernetWire(const EthernetWire&) = delete;
    EthernetWire& operator=(const EthernetWire&) = delete;

    bool Open();
    int Descriptor() const { return socket_; }
    // A datagram the PC sent, "" when what came was none of its commands.
    std::string Read();
    void Send(const std::string& record);
    // "^^IdX": where the unit is and where it sends.
    void SendConfiguration();
    // "^^IdD" + eight hexadecimal digits: the destination; all F broadcast.
    void SetDestination(const std::string& hex);

private:
    void SendRaw(const std::string& bytes);
    std::string Header() const;

    std::string own_, to_;
    int socket_ = -1;
};

}  // namespace officeunit
