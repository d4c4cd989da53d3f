/*
 * Builds each test process's private environment and the file helpers that tests share.
 * PrepareProcessEnvironment makes one mkdtemp folder, keeps it in processRoot, and points the
 * home, XDG and program variables into it. CleanUpProcessEnvironment removes that folder and
 * ProcessRoot reports it, so both rely on Prepare having run first.
 */
#include "tests/support/TestEnv.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qvtest {
namespace {

// Empty until PrepareProcessEnvironment runs.
std::string processRoot;

std::string MakeTemp(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    // With TMPDIR unset and the prefix "qvdir-", the pattern is "/tmp/qvdir-XXXXXX". mkdtemp
    // rewrites the six X's in place, which the writable data() of C++17 allows.
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void Point(const char* name, const std::string& path) {
    // The folder exists before the variable points at it, and any earlier value of the variable is
    // overwritten.
    std::filesystem::create_directories(path);
    ::setenv(name, path.c_str(), 1);
}

}  // namespace

void PrepareProcessEnvironment() {
    processRoot = MakeTemp("qvtest-");
    Point("HOME", processRoot + "/home");
    Point("XDG_CONFIG_HOME", processRoot + "/home/.config");
    Point("XDG_DATA_HOME", processRoot + "/home/.local/share");
    Point("XDG_RUNTIME_DIR", processRoot + "/run");
    // Leaves the runtime folder at 0700, the mode the XDG base directory rules require for it.
    std::filesystem::permissions(processRoot + "/run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    Point("QUORVANE_COMMON_APPDATA", processRoot + "/common");
    ::setenv("QUORVANE_MSGBOX_LOG", (processRoot + "/boxes.log").c_str(), 1);
    ::setenv("QUORVANE_BROADCAST", "127.0.0.1", 1);
    // No print server unless a test starts its own, and one paper size on
    // every machine.
    ::setenv("CUPS_SERVER", (processRoot + "/run/no-print-server").c_str(), 1);
    ::setenv("PAPERSIZE", "letter", 1);
}

void CleanUpProcessEnvironment() {
    std::error_code ignored;
    // Setting QV_KEEP_TEST_FILES leaves the folder behind to look at; errors during removal are
    // ignored.
    if (std::getenv("QV_KEEP_TEST_FILES") == nullptr)
        std::filesystem::remove_all(processRoot, ignored);
}

std::string ProcessRoot() { return processRoot; }

TempDir::TempDir() : path_(MakeTemp("qvdir-")) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    // Keeps the permission bits plus setuid, setgid and sticky, and drops the file type: a regular
    // file with mode 0100644 gives 0644.
    return st.st_mode & 07777;
}

std::string DataFile(const std::string& relative) {
    return ReadFile(std::string(QV_SOURCE_DIR) + "/tests/data/" + relative);
}

std::string BinFolder() {
    return QV_BUILD_BIN;
}

std::string SourceFolder() { return QV_SOURCE_DIR; }

}  // namespace qvtest
