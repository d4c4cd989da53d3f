/*
 * Measures the programs the start-up benchmark launches: when their windows map on the X display,
 * when their processor time stops rising, and what memory and dynamic-loader work they show in
 * /proc and the loader's statistics file. MapWatch asks the server once for the root window's
 * substructure events; each Take then drains the events that have come and records every map with
 * the moment the socket turned readable. Clear has to run before each Spawn so that WaitForMaps
 * counts only the new program's windows. Stop and Kill both reap the child, and Spread, IntOption
 * and BinFolder serve the report and the command line.
 */
#include "tests/monitor/program/StartupProbe.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

namespace qvbench {

MapWatch::MapWatch() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // On an error the connection is dropped before connection_ is set, so nothing is watched.
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Substructure notification on the root reports the mapping of its children, the top-level
    // windows every program shows first.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server watches from here on.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

MapWatch::~MapWatch() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

// Waits at most waitMs for the socket, then takes all queued events; maps in one batch share the
// one time stamp, so timing is as fine as the poll's wake-up.
void MapWatch::Take(int waitMs) {
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    if (::poll(&fd, 1, waitMs) <= 0) return;
    const Clock::time_point seen = Clock::now();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks events sent by another client; masking it counts those maps too.
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            maps_.push_back(seen);
            windows_.push_back(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
        }
        free(event);
    }
}

// The round trip brings in events the server made before it, so a previous program's late maps are
// taken here and thrown away.
void MapWatch::Clear() {
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    Take(0);
    maps_.clear();
    windows_.clear();
}

// One-based: with a single map seen, Mapped(1) is that window and Mapped(2) is 0.
std::uint32_t MapWatch::Mapped(int count) const {
    return count >= 1 && count <= static_cast<int>(windows_.size()) ? windows_[static_cast<std::size_t>(count) - 1]
                                                                     : 0;
}

// Reads the whole window in Z-pixmap with all planes and hashes the bytes, so equal contents give
// equal values; 0 when the geometry or image can't be read.
std::size_t MapWatch::Picture(std::uint32_t window) const {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (geometry == nullptr) return 0;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr);
    free(geometry);
    if (image == nullptr) return 0;
    const std::size_t picture = std::hash<std::string_view>{}(std::string_view(
        reinterpret_cast<const char*>(xcb_get_image_data(image)), static_cast<std::size_t>(xcb_get_image_data_length(image))));
    free(image);
    return picture;
}

// Takes events until count maps are held; the result is the count-th map's time, or nothing on
// time-out or a broken connection.
std::optional<Clock::time_point> MapWatch::WaitForMaps(int count, int ms) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (static_cast<int>(maps_.size()) < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(connection_) != 0) return std::nullopt;
        Take(static_cast<int>(left));
    }
    return maps_[static_cast<std::size_t>(count) - 1];
}

// The child gets no arguments beyond its own path and only the given environment; posix_spawn
// doesn't search PATH, so program must be a path. Returns -1 if the spawn fails.
pid_t Spawn(const std::string& program, const std::vector<std::string>& environment) {
    std::vector<char*> env;
    for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()) != 0) return -1;
    return pid;
}

// The child's standard output is the pipe's write end; O_CLOEXEC keeps both raw ends out of the
// child, while the dup2 copy stays open as its stdout.
pid_t SpawnReading(const std::string& program, const std::vector<std::string>& arguments, int& output) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's write end is already closed, so reads see end of file once the child closes its
    // output; the caller owns output on success.
    if (failed != 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    output = pipeFds[0];
    return pid;
}

// Reads a byte at a time so nothing past the newline leaves the pipe. A time-out, end of file or
// error returns "" and drops any partial line.
std::string ReadLine(int fd, int ms) {
    std::string line;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (char c = 0; Clock::now() < end;) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0 || ::read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return "";
}

namespace {

// Checks every 10 ms and once more at the bound, so a child that ends in time is reaped and leaves
// no zombie.
bool Reaped(pid_t pid, int ms) {
    for (int waited = 0;; waited += 10) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
        if (waited >= ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Processor time used so far, in clock ticks; -1 once the process is gone.
long long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name can hold spaces or parentheses, so the last ')' marks its end; a gone
    // process gives an empty file and -1 here.
    const std::size_t name = text.rfind(')');
    if (name == std::string::npos) return -1;
    std::istringstream fields(text.substr(name + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Fields 3 to 13 come first; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 13; ++i) fields >> field;
    fields >> utime >> stime;
    return utime + stime;
}

}  // namespace

// Ten seconds for SIGTERM, then SIGKILL, which Kill reaps.
void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    if (!Reaped(pid, 10000)) Kill(pid);
}

void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Samples every 50 ms; any new tick resets the quiet time. With quietMs 1000 the ticks must stay
// equal over 20 samples in a row; false if the process ends or boundMs passes first.
bool WaitIdle(pid_t pid, int quietMs, int boundMs) {
    constexpr int kStepMs = 50;
    long long last = CpuTicks(pid);
    for (int waited = 0, quiet = 0; waited < boundMs; waited += kStepMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
        const long long now = CpuTicks(pid);
        if (now < 0) return false;
        quiet = now == last ? quiet + kStepMs : 0;
        last = now;
        if (quiet >= quietMs) return true;
    }
    return false;
}

// Rss and Pss come in kB from smaps_rollup. Each file path holding ".so" is counted once, though a
// library maps several segments.
Memory ReadMemory(pid_t pid) {
    Memory memory;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream rollup(proc + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        if (line.rfind("Rss:", 0) == 0) memory.rssMB = std::atof(line.c_str() + 4) / 1024.0;
        if (line.rfind("Pss:", 0) == 0) memory.pssMB = std::atof(line.c_str() + 4) / 1024.0;
    }
    std::set<std::string> objects;
    std::ifstream maps(proc + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos) objects.insert(line.substr(path));
    }
    memory.sharedObjects = static_cast<int>(objects.size());
    return memory;
}

namespace {

// A mapping's kind as the breakdown groups it: a shared object or the
// program by its file's name, fonts and their caches together.
std::string MappingKind(const std::string& name) {
    // For example "[stack]" gives "stack" and "/usr/lib/libQt6Core.so.6" gives "libQt6Core"; a
    // file without ".so", like the program, keeps its whole name.
    if (name.empty()) return "anonymous";
    if (name == "[heap]") return "heap";
    if (name.front() == '[') return name.substr(1, name.find(']') - 1);
    const std::string file = name.substr(name.rfind('/') + 1);
    if (name.find("/fonts/") != std::string::npos || file.find(".cache-") != std::string::npos) return "fonts";
    if (name.rfind("/memfd:", 0) == 0 || name.rfind("/dev/shm/", 0) == 0 || name.rfind("/SYSV", 0) == 0)
        return "shared memory";
    return file.substr(0, file.find(".so"));
}

bool MappingHeader(const std::string& line) {
    // "start-end perms offset dev inode [name]": the only lines whose first
    // field holds a dash.
    const std::size_t blank = line.find(' ');
    return blank != std::string::npos && line.find('-') < blank;
}

}  // namespace

// Each header line picks its kind's bucket, and the Rss, Pss and private lines after it add to
// that bucket until the next header; lines before the first header are skipped. Kinds come out
// largest RSS first.
std::vector<MappingShare> ReadMappings(pid_t pid) {
    std::map<std::string, MappingShare> kinds;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    MappingShare* current = nullptr;
    const auto megabytes = [](const std::string& line) {
        return std::atof(line.c_str() + line.find(':') + 1) / 1024.0;
    };
    for (std::string line; std::getline(smaps, line);) {
        if (MappingHeader(line)) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, name;
            fields >> range >> perms >> offset >> device >> inode;
            // The name can hold spaces, so the rest of the line is taken; anonymous mappings leave
            // it empty.
            std::getline(fields >> std::ws, name);
            const std::string kind = MappingKind(name);
            current = &kinds[kind];
            current->kind = kind;
        } else if (current == nullptr) {
            continue;
        } else if (line.rfind("Rss:", 0) == 0) {
            current->rssMB += megabytes(line);
        } else if (line.rfind("Pss:", 0) == 0) {
            current->pssMB += megabytes(line);
        } else if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
            current->privateMB += megabytes(line);
        }
    }
    std::vector<MappingShare> shares;
    for (auto& [kind, share] : kinds) shares.push_back(share);
    std::sort(shares.begin(), shares.end(), [](const auto& a, const auto& b) { return a.rssMB > b.rssMB; });
    return shares;
}

// Sorts its own copy. For {3, 1, 2, 10} with "%.1f" the sorted values are 1, 2, 3, 10, the median
// (2 + 3) / 2, and the text "2.5 (1.0-10.0)"; no values gives "-".
std::string Spread(std::vector<double> values, const char* format) {
    if (values.empty()) return "-";
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    char text[96];
    const std::string f = std::string(format) + " (" + format + "-" + format + ")";
    std::snprintf(text, sizeof text, f.c_str(), median, values.front(), values.back());
    return text;
}

int IntOption(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

std::string BinFolder() {
    char path[4096];
    // readlink doesn't end the text with a null, so only n bytes are used; a failure leaves an
    // empty path and an empty folder.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return exe.substr(0, exe.rfind('/'));
}

// Reads prefix.pid, keeping the first value of each kind, while it is still zero, since the later
// block is the one written at exit. Cycles are given in millions, and the file is deleted after
// reading.
LoaderStatistics ReadLoaderStatistics(const std::string& prefix, pid_t pid) {
    LoaderStatistics stats;
    const std::string path = prefix + "." + std::to_string(pid);
    std::ifstream file(path);
    const auto after = [](const std::string& line, const char* label) {
        return std::atof(line.c_str() + line.find(label) + std::char_traits<char>::length(label));
    };
    for (std::string line; std::getline(file, line);) {
        // The first block is the start's; the loader adds a final one at exit.
        if (line.find("total startup time in dynamic loader:") != std::string::npos && stats.startupMcycles == 0)
            stats.startupMcycles = after(line, "loader:") / 1e6;
        else if (line.find("time needed for relocation:") != std::string::npos && stats.relocationMcycles == 0)
            stats.relocationMcycles = after(line, "relocation:") / 1e6;
        else if (line.find(" number of relocations:") != std::string::npos && stats.symbolRelocations == 0)
            stats.symbolRelocations = static_cast<long>(after(line, "relocations:"));
    }
    ::unlink(path.c_str());
    return stats;
}

}  // namespace qvbench
