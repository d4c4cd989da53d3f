// A small program the platform tests start: it reports what it was given
// and acts on the stores from another process.
#include "platform/SingleInstance.h"
#include "platform/UserStore.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string mode = argv[1];
    if (mode == "args" && argc >= 3) {
        std::ofstream out(argv[2], std::ios::binary);
        for (int i = 3; i < argc; ++i) out << argv[i] << '\n';
        return 0;
    }
    if (mode == "exit" && argc >= 3) return std::atoi(argv[2]);
    if (mode == "userstore" && argc >= 5) {
        const int count = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i)
            if (!platform::userstore::Write(argv[2], "Keys", std::string(argv[3]) + std::to_string(i),
                                            std::to_string(i)))
                return 1;
        return 0;
    }
    if (mode == "lock" && argc >= 3) {
        platform::SingleInstance instance(argv[2]);
        return instance.Acquired() ? 0 : 1;
    }
    if (mode == "knock" && argc >= 3) {
        // A later start: 0 when the running copy heard it, 2 when nobody
        // listened, 1 when no copy ran.
        platform::SingleInstance instance(argv[2]);
        if (instance.Acquired()) return 1;
        return instance.AskRunningCopyToShow() ? 0 : 2;
    }
    if (mode == "fds" && argc >= 3) {
        // 1 when any open descriptor of this process names the file.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const auto target = std::filesystem::read_symlink(entry.path(), ec);
            if (!ec && target == argv[2]) return 1;
        }
        return 0;
    }
    return 2;
}
