#pragma once
// Shared helpers of the test programs.
#include <string>

namespace qvtest {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR,
// QUORVANE_COMMON_APPDATA and QUORVANE_MSGBOX_LOG into one fresh temporary
// folder, so a test never sees the developer's own files and a stray box
// never waits for a click. CUPS_SERVER names no server (tests that print
// start their own) and PAPERSIZE is US Letter.
void PrepareProcessEnvironment();
void CleanUpProcessEnvironment();
// The temporary folder of this test process.
std::string ProcessRoot();

// A fresh empty folder, removed with everything in it when it goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// File helpers for fixtures: bytes as they are, no line-end translation.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// The permission bits of a file, folder or link itself (a link is not followed).
unsigned ModeOf(const std::string& path);
// The bytes of a fixture under tests/data.
std::string DataFile(const std::string& relative);
// Where the built programs are (bin folder of the build).
std::string BinFolder();
// The source tree's top folder.
std::string SourceFolder();

}  // namespace qvtest
