/*
 * Simulates one or more network caller-ID units that share a single UDP socket bound to one port.
 * Open binds the socket; then Pump waits on it and on pending erase timers and passes each
 * datagram from another sender to OnDatagram, which hands commands starting with "^^Id" to every
 * unit. Script actions reach the unit chosen by SelectUnit through the ScriptTarget overrides, and
 * Play updates that unit's memory and sends its records. Each unit's replies go to its own
 * destination on the same port, prefixed with its id and hardware address.
 */
#include "tools/unit-sim/EthernetSimulator.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace unitsim {
namespace {

constexpr const char* kVersion = "V4.2";

// Two hex digits make each byte, and a trailing odd digit is dropped, so "0A1" gives one byte.
std::string HexBytes(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

bool IsHex(const std::string& text, std::size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// s_addr is in network order, so the four bytes follow the dotted text. Text that is not an
// address gives four zero bytes.
std::string AddressBytes(const std::string& dotted) {
    in_addr address{};
    if (::inet_pton(AF_INET, dotted.c_str(), &address) != 1) return std::string(4, '\0');
    return std::string(reinterpret_cast<const char*>(&address.s_addr), 4);
}

// Reverses AddressBytes: each byte is written in decimal and the bytes are joined by dots.
std::string Dotted(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) text += (text.empty() ? "" : ".") + std::to_string(c);
    return text;
}

// The first IPv4 address of this host that is not a loopback one: what a
// unit bound to every address reports as its own.
std::string FirstAddress() {
    // This value is kept when the interface list can't be read or holds only loopback addresses.
    std::string found = "127.0.0.1";
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return found;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN];
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) && std::strncmp(text, "127.", 4) != 0) {
            found = text;
            break;
        }
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace

EthernetSimulator::EthernetSimulator(Options options)
    : options_(std::move(options)), start_(std::chrono::steady_clock::now()) {
    // When no ids are given, one unit with a default id is made.
    if (options_.units.empty()) options_.units.push_back("0A1B2C");
    for (const std::string& hex : options_.units) {
        EthernetUnit unit;
        unit.id = HexBytes(hex);
        // A fixed prefix, then the id: every unit its own hardware address.
        unit.mac = HexBytes("00204A") + unit.id;
        unit.toggles = options_.toggles;
        // Every unit starts with the same destination, taken from options_.to. The "D" and "C"
        // commands later change it for each unit separately.
        unit.destIP = AddressBytes(options_.to);
        unit.destMAC = HexBytes(options_.destMac);
        unit.memory = CallMemory(options_.model);
        units_.push_back(unit);
    }
}

EthernetSimulator::~EthernetSimulator() {
    if (log_) std::fclose(log_);
    if (socket_ >= 0) ::close(socket_);
}

long long EthernetSimulator::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
        .count();
}

// The ids and the destination MAC are checked here, after the constructor has already converted
// them.
bool EthernetSimulator::Open() {
    for (const std::string& hex : options_.units) {
        if (!IsHex(hex, 6)) {
            std::fprintf(stderr, "unit-sim: a unit id is six hexadecimal digits: %s\n", hex.c_str());
            return false;
        }
    }
    if (!IsHex(options_.destMac, 12)) {
        std::fprintf(stderr, "unit-sim: --dest-mac takes twelve hexadecimal digits\n");
        return false;
    }
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return false;
    const int on = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // The PC's program may listen on the same port of this host.
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
    if (::inet_pton(AF_INET, options_.bind.c_str(), &address.sin_addr) != 1) return false;
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    // When bound to every address, the units report this host's first non-loopback address.
    // ownAddress_ also lets Pump drop the units' own datagrams.
    ownAddress_ = AddressBytes(options_.bind == "0.0.0.0" ? FirstAddress() : options_.bind);
    if (!options_.log.empty()) {
        // Opening with "w" empties an existing log file.
        log_ = std::fopen(options_.log.c_str(), "w");
        if (log_ == nullptr) return false;
    }
    std::printf("udp %s:%d\n", options_.bind.c_str(), options_.port);
    std::fflush(stdout);
    return true;
}

std::string EthernetSimulator::Destination(const EthernetUnit& unit) const {
    // An all-ones destination is sent to the configured broadcast text instead of its dotted form;
    // SO_BROADCAST in Open allows that.
    return unit.destIP == std::string(4, '\xFF') ? options_.broadcast : Dotted(unit.destIP);
}

void EthernetSimulator::SendTo(const std::string& bytes, const std::string& to) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
    // An address that does not parse drops the datagram silently, and a failed sendto is not
    // reported.
    if (::inet_pton(AF_INET, to.c_str(), &address.sin_addr) != 1) return;
    ::sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// One record as the unit sends it: header, "$", the record, CR LF.
void EthernetSimulator::Say(EthernetUnit& unit, const std::string& record) {
    SendTo("<U>" + unit.id + "<S>" + unit.mac + "$" + record + "\r\n", Destination(unit));
}

std::string EthernetSimulator::ConfigReply(const EthernetUnit& unit) const {
    // The port goes as two raw bytes, high byte first, so port 3520 gives 0x0D then 0xC0. The
    // addresses after it go as raw bytes too.
    const std::string port{static_cast<char>(options_.port >> 8), static_cast<char>(options_.port & 0xFF)};
    return "<U>" + unit.id + "<S>" + unit.mac + "$CALLID<I>" + ownAddress_ + "<D>" + unit.destIP + "<P>" + port +
           "<C>" + unit.destMAC + "<O>\r\n";
}

bool EthernetSimulator::SelectUnit(const std::string& hex) {
    // The match is made on the converted bytes, so upper- and lower-case hex find the same unit.
    // When nothing matches, current_ stays as it was.
    if (!IsHex(hex, 6)) return false;
    const std::string id = HexBytes(hex);
    for (std::size_t i = 0; i < units_.size(); ++i)
        if (units_[i].id == id) {
            current_ = i;
            return true;
        }
    return false;
}

bool EthernetSimulator::StoreCall(const StoredCall& call) {
    // All units share options_.model, so this returns false for every unit of a model without
    // memory.
    if (!Current().memory.Active()) return false;
    Current().memory.Store(call);
    return true;
}

void EthernetSimulator::Play(const CallEvent& event) {
    const std::time_t t = std::time(nullptr);
    std::tm now{};
    ::localtime_r(&t, &now);
    EthernetUnit& unit = Current();
    // The memory sees the event first. Then the unit's state for that line, created on first use,
    // shapes the records.
    unit.memory.Follow(event, t);
    for (const std::string& record : RecordsFor(options_.model, event, unit.lines[event.line], now)) {
        Say(unit, record);
        // When sendTwice is set, each datagram is repeated right away.
        if (options_.sendTwice) Say(unit, record);
    }
}

void EthernetSimulator::Pump(int timeoutMs) {
    const long long until = NowMs() + timeoutMs;
    for (;;) {
        // Due erases are finished before waiting, so their OK is sent even when no datagram
        // arrives.
        FinishErasesWhenDue();
        // The wait is cut short at the next erase's due time, so an erase ends on time while Pump
        // is waiting.
        const long long left = std::min(until - NowMs(), NextEraseInMs());
        if (until - NowMs() < 0 || StopRequested()) return;
        pollfd p{socket_, POLLIN, 0};
        // A timeout or an interrupted poll loops back to check the erases and the deadline again.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        // A datagram longer than this buffer loses its extra bytes.
        char buffer[2048];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) continue;
        char text[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // The units' own broadcasts come back to this host.
        const bool own = ntohs(from.sin_port) == options_.port && text == Dotted(ownAddress_);
        if (!own) OnDatagram(std::string(buffer, static_cast<std::size_t>(n)));
    }
}

void EthernetSimulator::OnDatagram(const std::string& bytes) {
    if (log_) {
        // Each byte goes on its own log line, with the milliseconds since start.
        for (unsigned char c : bytes) std::fprintf(log_, "%lld %02X\n", NowMs(), c);
        std::fflush(log_);
    }
    // Every datagram is kept for the script, even when silent is set or the datagram is not a
    // command.
    received_ += bytes;
    if (options_.silent || bytes.rfind("^^Id", 0) != 0) return;
    // Every unit on the segment hears every command.
    for (EthernetUnit& unit : units_) OnCommand(unit, bytes.substr(4));
}

void EthernetSimulator::OnCommand(EthernetUnit& unit, const std::string& command) {
    if (command == "X") {
        SendTo(ConfigReply(unit), Destination(unit));
    } else if (command.size() == 9 && command[0] == 'D' && IsHex(command.substr(1), 8)) {
        unit.destIP = HexBytes(command.substr(1));
    } else if (command.size() == 13 && command[0] == 'C' && IsHex(command.substr(1), 12)) {
        unit.destMAC = HexBytes(command.substr(1));
    } else if (command == "-V") {
        Say(unit, std::string(kVersion) + " " + unit.toggles + " 01 " + std::to_string(options_.lines));
    } else if (command.rfind("-N", 0) == 0 && command.size() > 3 && command.back() == '\r') {
        unit.blockList.push_back(command.substr(2, command.size() - 3));
    } else if (command == "-J") {
        for (const std::string& number : unit.blockList) Say(unit, number);
    } else if (command == "-Q") {
        unit.blockList.clear();
    } else if (command == "-F\r") {
        // Only models 3 and 7 answer a download; other models send nothing, even those with
        // memory.
        if (options_.model == 3 || options_.model == 7)
            for (const std::string& record : unit.memory.Records()) Say(unit, record);
    } else if (command == "-Y") {
        // The first -Y sends "Erase?" and the next one starts the erase. Further -Y commands while
        // an erase runs change nothing until FinishErasesWhenDue resets the phase.
        if (++unit.erasePhase == 1) {
            Say(unit, "Erase?");
        } else if (unit.eraseDoneAt < 0) {
            // The unit goes on reporting calls (the script plays on) while
            // it erases.
            unit.eraseDoneAt = NowMs() + options_.eraseMs;
        }
    } else if (command.size() == 2 && command[0] == '-' && std::isalpha(static_cast<unsigned char>(command[1]))) {
        const char letter = command[1];
        // The letter's other case is removed and the letter is added once, so toggles "abC" with
        // "-c" become "abc". The branches above take -V, -J, -Q and -Y first, so those letters
        // never toggle.
        const char other = static_cast<char>(std::islower(static_cast<unsigned char>(letter)) ? std::toupper(letter)
                                                                                               : std::tolower(letter));
        std::erase(unit.toggles, other);
        if (unit.toggles.find(letter) == std::string::npos) unit.toggles += letter;
    }
    // The clock ("-Z" mmddhhnn CR), a block ("-W" line CR) and the erase's
    // confirmation ("-@") are taken without an answer.
}

void EthernetSimulator::FinishErasesWhenDue() {
    for (EthernetUnit& unit : units_) {
        // An erase ends once its due time has passed: the memory is emptied, the phase is reset
        // and OK is sent.
        if (unit.eraseDoneAt < 0 || NowMs() < unit.eraseDoneAt) continue;
        unit.eraseDoneAt = -1;
        unit.memory.Erase();
        unit.erasePhase = 0;
        Say(unit, "OK");
    }
}

long long EthernetSimulator::NextEraseInMs() const {
    // 2^40 ms stands for "no erase pending". An overdue erase counts as 0, so poll returns at
    // once.
    long long next = 1LL << 40;
    for (const EthernetUnit& unit : units_)
        if (unit.eraseDoneAt >= 0) next = std::min(next, std::max(0LL, unit.eraseDoneAt - NowMs()));
    return next;
}

// The script, and whether to exit once it ends, both come from the options.
int EthernetSimulator::Run() { return RunUnit(*this, options_.script, options_.exitAfterScript); }

}  // namespace unitsim
