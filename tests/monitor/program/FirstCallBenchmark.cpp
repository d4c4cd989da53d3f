// The first call after the monitor's start, as its user gets it, with a
// contacts folder of one-card vCard files to name the caller from, beside
// the same call with an empty contacts folder, in the same rounds (which
// goes first rotates), on the X display of $DISPLAY.
//
// The unit is the simulator on a pseudo-terminal: it sends the call's
// caller ID 300 ms after the monitor has set its clock, the end of the
// unit's start in the main window's load (the driver takes no record
// before its start is over; the splash, during which the folder is read,
// is over by then). The time runs from that send to the
// caller's row in the list named from its card (the caller-list log) and
// drawn (what the X server shows of the window changed since). Then, once
// the monitor is idle, its RSS and PSS. Beside them, grep's reading of
// every card's telephone lines, as the index reads them.
//
//   first_call_benchmark [--runs N] [--cards N]     (defaults 5 and 150,000)
#include "tests/monitor/phonebook/contacts/CardFolder.h"
#include "tests/monitor/program/BenchmarkOffice.h"
#include "tests/monitor/program/StartupProbe.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qvbench;

constexpr const char* kSettings =
    "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\nActiveLines=4\r\n"
    "[Options]\r\nSpeech=0\r\n[Email]\r\nNotify=0\r\n[Network]\r\nDrolm_Attached=1\r\n"
    "[PhoneBook]\r\nUseOutLook=1\r\n";

constexpr int kAfterClockMs = 300;


std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One variant of the office: its contacts folder holds cards files.
struct Variant {
    std::string name;
    int cards = 0;
    std::unique_ptr<BenchmarkOffice> office;
    std::string caller;  // the number the unit sends
    std::string named;   // the name its row shows once named
    std::vector<double> namedMs, drawnMs, rssMB, pssMB;
};

// The simulated unit on its pty: it sends the call a moment after the
// clock is set.
class Unit {
public:
    Unit(const Variant& variant, const fs::path& folder) : log_(folder / "unit.log") {
        std::ofstream(folder / "call.txt") << "wait Z\nwait \\r\ndelay " << kAfterClockMs << "\ncall 1 "
                                           << variant.caller << " CALLER NAME\n";
        int output = -1;
        pid_ = SpawnReading(BinFolder() + "/unit-sim",
                            {"--model", "4", "--lines", "4", "--script", (folder / "call.txt").string(), "--log",
                             log_.string()},
                            output);
        if (pid_ < 0) return;
        pty_ = ReadLine(output, 5000);
        // The simulator's log counts from its start, just before this line.
        started_ = Clock::now();
        ::close(output);
    }
    ~Unit() {
        if (pid_ > 0) Stop(pid_);
    }
    const std::string& Pty() const { return pty_; }
    // When the simulator sent the call: that long after the clock command's CR.
    std::optional<Clock::time_point> CallSent() const {
        std::istringstream in(ReadAll(log_));
        long long ms = 0;
        std::string hex;
        bool clock = false;
        while (in >> ms >> hex) {
            const int byte = std::stoi(hex, nullptr, 16);
            if (byte == 'Z') clock = true;
            else if (clock && byte == '\r') return started_ + std::chrono::milliseconds(ms + kAfterClockMs);
        }
        return std::nullopt;
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
    std::string pty_;
    Clock::time_point started_;
};

// One start of the monitor to its first call drawn, then idle.
bool FirstCall(Variant& variant, MapWatch& watch) {
    const fs::path root = variant.office->Root();
    const fs::path rows = root / "rows.log";
    fs::remove(rows);
    fs::remove(variant.office->Data() / "CallLogs.txt");
    const Unit unit(variant, root);
    if (unit.Pty().empty()) return false;
    watch.Clear();
    const pid_t pid = Spawn(BinFolder() + "/QuorvaneDrolm",
                            variant.office->Environment(false, {"QUORVANE_COM1=" + unit.Pty(),
                                                                "QUORVANE_CALLER_LIST_LOG=" + rows.string()}));
    if (pid < 0) return false;
    // Splash, then the main window.
    bool ok = watch.WaitForMaps(2, 60000).has_value();
    const std::uint32_t window = watch.Mapped(2);
    // Each round looks at the window first, then at the list: a drawing
    // seen in the round the name is first seen came after that name.
    std::optional<Clock::time_point> named, drawn;
    std::size_t last = ok ? watch.Picture(window) : 0;
    for (const Clock::time_point end = Clock::now() + std::chrono::seconds(60); ok && !drawn && Clock::now() < end;) {
        const std::size_t picture = watch.Picture(window);
        const Clock::time_point seen = Clock::now();
        if (named && picture != last) drawn = seen;
        if (!named && ReadAll(rows).find("\t" + variant.named + "\t") != std::string::npos) {
            named = Clock::now();
            if (picture != last) drawn = seen;
        }
        last = picture;
        ::usleep(500);
    }
    const std::optional<Clock::time_point> sent = unit.CallSent();
    ok = ok && drawn && sent && WaitIdle(pid, 1000, 30000);
    const Memory memory = ok ? ReadMemory(pid) : Memory{};
    Stop(pid);
    if (!ok) {
        std::fprintf(stderr, "%s: no first call drawn (window %s, call %s, row %s, drawn %s); the rows: %s\n",
                     variant.name.c_str(), window != 0 ? "mapped" : "not mapped", sent ? "sent" : "not sent",
                     named ? "named" : "not named", drawn ? "yes" : "no", ReadAll(rows).c_str());
        return false;
    }
    variant.namedMs.push_back(Ms(*named - *sent));
    variant.drawnMs.push_back(Ms(*drawn - *sent));
    variant.rssMB.push_back(memory.rssMB);
    variant.pssMB.push_back(memory.pssMB);
    return true;
}

double GrepMs(const Variant& variant) {
    const std::string command = "grep -rh ^TEL '" + variant.office->ContactsFolder().string() + "' > /dev/null";
    const Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return Ms(Clock::now() - start);
}



}  // namespace

int main(int argc, char** argv) {
    const int runs = IntOption(argc, argv, "--runs", 5);
    const int cards = IntOption(argc, argv, "--cards", 150000);
    MapWatch watch;
    if (!watch.Connected()) {
        std::fprintf(stderr, "first_call_benchmark needs an X display ($DISPLAY)\n");
        return 1;
    }
    // The caller is the middle card's first number.
    const int card = cards / 2;
    std::vector<Variant> variants(2);
    variants[0].name = std::to_string(cards) + " cards";
    variants[0].cards = cards;
    variants[1].name = "empty folder";
    for (Variant& v : variants) {
        v.office = std::make_unique<BenchmarkOffice>(kSettings);
        v.office->WritePhonebook(2000);
        fs::create_directories(v.office->ContactsFolder());
        if (v.cards > 0) WriteCardFolder(v.office->ContactsFolder().string(), v.cards);
        v.caller = CardNumber(card);
        v.named = v.cards > 0 ? CardFullName(card) : "Caller Name";
    }
    std::vector<double> grepMs;
    for (int run = 0; run < runs; ++run) {
        for (std::size_t turn = 0; turn < variants.size(); ++turn)
            if (!FirstCall(variants[(static_cast<std::size_t>(run) + turn) % variants.size()], watch)) return 1;
        grepMs.push_back(GrepMs(variants[0]));
    }
    std::printf("%d runs of each, medians (lowest-highest)\n%-40s %-24s %-24s\n", runs, "", variants[0].name.c_str(),
                variants[1].name.c_str());
    const auto row = [&](const char* label, std::vector<double> Variant::*figure, const char* format) {
        std::printf("%-40s %-24s %-24s\n", label, Spread(variants[0].*figure, format).c_str(),
                    Spread(variants[1].*figure, format).c_str());
    };
    row("first call sent to its row named (ms)", &Variant::namedMs, "%.0f");
    row("first call sent to its row drawn (ms)", &Variant::drawnMs, "%.0f");
    row("idle RSS after it (MB)", &Variant::rssMB, "%.1f");
    row("idle PSS after it (MB)", &Variant::pssMB, "%.1f");
    std::printf("%-40s %s\n", "grep -rh ^TEL over the folder (ms)", Spread(grepMs, "%.0f").c_str());
    return 0;
}
