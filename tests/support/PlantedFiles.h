#pragma once
// Another user of the group-shared data folder, as the tests play one: the
// folder made 2775 for a test group, and links that user plants in it.
// Only root can act as another user; SkipReason says why a test cannot.
#include "tests/support/TestEnv.h"

#include <atomic>
#include <functional>
#include <string>
#include <sys/types.h>
#include <thread>

namespace qvtest {

inline constexpr uid_t kOtherUser = 47103;
inline constexpr gid_t kOfficeGroup = 47100;

// Empty when this process can act as another user; else why not.
std::string SecondUserSkipReason();
// Makes folder root:kOfficeGroup 2775, as the install step makes the data folder.
bool ShareWithOfficeGroup(const std::string& folder);
// A symbolic link at path to target, owned by uid (as if that user made it).
bool PlantLinkAs(uid_t uid, const std::string& target, const std::string& path);

// The scene of another user's race in the shared data folder: base (0755)
// holds data (root:kOfficeGroup 2775) and home, the own folder (0700) of
// the user victim, with her private file private.ini (0600) of text.
class SharedFolderScene {
public:
    SharedFolderScene(uid_t victim, const std::string& text);
    // False, and the test failed, when the scene could not be made.
    bool ready() const { return ready_; }
    const std::string& path() const { return base_.path(); }
    std::string operator/(const std::string& name) const { return base_ / name; }
    const std::string& data() const { return data_; }
    const std::string& secret() const { return secret_; }
    // Her private file as it was made, its text and mode; a failure says so.
    void ExpectPrivateFileKept() const;

private:
    TempDir base_;
    std::string data_, secret_, text_;
    bool ready_ = false;
};

// Starts work in a child process running as uid, a member of
// kOfficeGroup only; its process id. The child's exit code is 0 when work
// returned true, 1 when false, 2 when it threw, 90 when it could not
// become that user.
pid_t StartAsUser(uid_t uid, const std::function<bool()>& work);
// Waits for the child; its exit code, 99 when a signal ended it.
int ExitCodeOf(pid_t child);

// A FIFO at path in place of whatever was there, as another member of the
// folder's group puts one where a file was. A reader that opens it waits
// for a writer until one comes: one is always at hand here, so such a
// reader goes on (it reads an empty file) and the test fails instead of
// hanging.
class PlantedFifo {
public:
    explicit PlantedFifo(const std::string& path);
    ~PlantedFifo();
    PlantedFifo(const PlantedFifo&) = delete;
    PlantedFifo& operator=(const PlantedFifo&) = delete;

    bool planted() const { return planted_; }
    // False once something opened the FIFO for reading (a reader that
    // opens it this way waits on it, and was let go).
    bool NeverOpened() const { return !released_; }

private:
    std::string path_;
    bool planted_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::thread writer_;
};

// What read gives with nothing at path, then with a FIFO and with a folder
// there: the same each time, and the FIFO never opened (a failure says
// which).
void ExpectReadAsMissing(const std::string& path, const std::function<std::string()>& read);

}  // namespace qvtest
