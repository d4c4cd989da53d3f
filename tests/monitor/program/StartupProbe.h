#pragma once
// What the start-up benchmark looks at of a program it starts: when the X
// server maps its windows, whether it has gone idle, and what the kernel
// and the dynamic loader say of its memory and its shared objects.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace qvbench {

using Clock = std::chrono::steady_clock;

// Watches the root window of $DISPLAY for top-level windows being mapped
// (with a window manager: their frames), by any client.
class MapWatch {
public:
    MapWatch();
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    // Forgets the windows mapped so far.
    void Clear();
    // Waits until count windows have been mapped since the last Clear, for
    // at most ms; when the count-th one was seen.
    std::optional<Clock::time_point> WaitForMaps(int count, int ms);
    // The count-th window mapped since the last Clear (from 1); 0 when none.
    std::uint32_t Mapped(int count) const;
    // A fingerprint of what the server shows of the window now: two equal
    // ones, the same picture. 0 when the window cannot be read.
    std::size_t Picture(std::uint32_t window) const;

private:
    void Take(int waitMs);

    xcb_connection_t* connection_ = nullptr;
    std::vector<Clock::time_point> maps_;
    std::vector<std::uint32_t> windows_;
};

// Starts program with exactly the environment given; -1 when it cannot.
pid_t Spawn(const std::string& program, const std::vector<std::string>& environment);
// Starts program with arguments (and this process's environment), its
// standard output into a pipe whose reading end goes to output; -1 when it
// cannot.
pid_t SpawnReading(const std::string& program, const std::vector<std::string>& arguments, int& output);
// The next line the descriptor gives, waiting at most ms; "" when none came.
std::string ReadLine(int fd, int ms);
// Asks the program to end (SIGTERM), and kills it when it has not within
// a few seconds; reaps it either way.
void Stop(pid_t pid);
// Kills the program at once and reaps it.
void Kill(pid_t pid);

// Waits until the program has used no processor time for quietMs, for at
// most boundMs; false when it never went quiet.
bool WaitIdle(pid_t pid, int quietMs, int boundMs);

struct Memory {
    double pssMB = 0;
    double rssMB = 0;
    int sharedObjects = 0;  // distinct shared object files mapped
};
Memory ReadMemory(pid_t pid);

// What one kind of mapping holds of a program's memory.
struct MappingShare {
    std::string kind;  // a shared object's name, "heap", "anonymous", "fonts", ...
    double rssMB = 0;
    double pssMB = 0;
    double privateMB = 0;  // private clean and dirty: the program's own
};
// The program's mappings by kind, the biggest resident first.
std::vector<MappingShare> ReadMappings(pid_t pid);

// The dynamic loader's own account of the start (LD_DEBUG=statistics).
struct LoaderStatistics {
    double startupMcycles = 0;
    double relocationMcycles = 0;
    long symbolRelocations = 0;
};
// Reads what the loader wrote to prefix.<pid>; zeros when nothing.
LoaderStatistics ReadLoaderStatistics(const std::string& prefix, pid_t pid);

// The figures' median with the lowest and highest in brackets, each in
// format ("%.1f"); "-" for none.
std::string Spread(std::vector<double> values, const char* format);
// The number after the option name on the command line; fallback without
// one, at least 1.
int IntOption(int argc, char** argv, const char* name, int fallback);
// The folder of the running program (where the programs it starts are).
std::string BinFolder();

}  // namespace qvbench
