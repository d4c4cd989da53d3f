#pragma once
// What the start-up benchmark looks at of a program it starts: when the X
// server maps its windows, whether it has gone idle, and what the kernel
// and the dynamic loader say of its memory and its shared objects.
#include <sys/types.h>

#include <chrono>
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

private:
    void Take(int waitMs);

    xcb_connection_t* connection_ = nullptr;
    std::vector<Clock::time_point> maps_;
};

// Starts program with exactly the environment given; -1 when it cannot.
pid_t Spawn(const std::string& program, const std::vector<std::string>& environment);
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

// The dynamic loader's own account of the start (LD_DEBUG=statistics).
struct LoaderStatistics {
    double startupMcycles = 0;
    double relocationMcycles = 0;
    long symbolRelocations = 0;
};
// Reads what the loader wrote to prefix.<pid>; zeros when nothing.
LoaderStatistics ReadLoaderStatistics(const std::string& prefix, pid_t pid);

}  // namespace qvbench
