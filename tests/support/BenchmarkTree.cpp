/*
 * Makes a fresh folder under /tmp for a benchmark run and points the settings, data, runtime and
 * message-box log variables into it.
 */
#include "tests/support/BenchmarkTree.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace qvbench {

std::string UsePrivateTree(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    std::vector<char> root(pattern.begin(), pattern.end());
    root.push_back('\0');
    // On failure the environment is left unchanged.
    if (::mkdtemp(root.data()) == nullptr) return "";
    const std::string base = root.data();
    ::setenv("QUORVANE_COMMON_APPDATA", (base + "/common").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    ::setenv("QUORVANE_MSGBOX_LOG", (base + "/boxes.log").c_str(), 1);
    return base;
}

}  // namespace qvbench
