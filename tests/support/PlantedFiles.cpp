/*
 * Builds the scenes in which another user of a group-shared folder acts: folder ownership and
 * mode, links owned by another uid, and a victim's private file. StartAsUser forks a child that
 * drops to a uid, and ExitCodeOf reaps it. PlantedFifo keeps a writer thread polling, so any
 * reader that opens the FIFO is let go. ExpectReadAsMissing uses it to compare a read against
 * nothing, a FIFO and a folder at the same path.
 */
#include "tests/support/PlantedFiles.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace qvtest {

std::string SecondUserSkipReason() {
    // The check uses the effective uid.
    return ::geteuid() == 0 ? "" : "needs root to act as another user of the shared data folder";
}

bool ShareWithOfficeGroup(const std::string& folder) {
    // The setgid bit in 02775 makes entries created in the folder take kOfficeGroup as their
    // group.
    return ::chown(folder.c_str(), 0, kOfficeGroup) == 0 && ::chmod(folder.c_str(), 02775) == 0;
}

bool PlantLinkAs(uid_t uid, const std::string& target, const std::string& path) {
    ::unlink(path.c_str());
    // lchown changes the link itself, not the file it points to.
    return ::symlink(target.c_str(), path.c_str()) == 0 && ::lchown(path.c_str(), uid, kOfficeGroup) == 0;
}

SharedFolderScene::SharedFolderScene(uid_t victim, const std::string& text)
    : data_(base_ / "data"), secret_(base_ / "home/private.ini"), text_(text) {
    const std::string home = base_ / "home";
    for (const std::string& folder : {data_, home}) std::filesystem::create_directory(folder);
    // base gets 0755 so other users can pass through it into data and home.
    ready_ = ::chmod(base_.path().c_str(), 0755) == 0 && ShareWithOfficeGroup(data_) &&
             ::chown(home.c_str(), victim, victim) == 0 && ::chmod(home.c_str(), 0700) == 0;
    // Root writes the file and then hands it to the victim. ready_ stays false once any step
    // failed.
    WriteFile(secret_, text_);
    ready_ = ready_ && ::chown(secret_.c_str(), victim, victim) == 0 && ::chmod(secret_.c_str(), 0600) == 0;
    EXPECT_TRUE(ready_) << "the shared folder and her private file could not be made in " << base_.path();
}

void SharedFolderScene::ExpectPrivateFileKept() const {
    struct stat st {};
    ASSERT_EQ(::lstat(secret_.c_str(), &st), 0) << secret_;
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "her private file's mode was changed";
    EXPECT_EQ(ReadFile(secret_), text_) << "her private file was written";
}

pid_t StartAsUser(uid_t uid, const std::function<bool()>& work) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const gid_t groups[] = {kOfficeGroup};
    // Groups and gid are set before setuid, because once the uid is no longer root the process
    // cannot change them. _exit skips the exit handlers and stdio buffers the child inherited
    // through fork.
    if (::setgroups(1, groups) != 0 || ::setgid(kOfficeGroup) != 0 || ::setuid(uid) != 0) ::_exit(90);
    try {
        ::_exit(work() ? 0 : 1);
    } catch (...) {
        ::_exit(2);
    }
}

int ExitCodeOf(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return 99;
    // Also 99 when waitpid fails, for example on a child that was already reaped.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

PlantedFifo::PlantedFifo(const std::string& path) : path_(path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    planted_ = ::mkfifo(path.c_str(), 0664) == 0;
    if (!planted_) return;
    // Opening the write end without waiting succeeds only while a reader
    // has the FIFO open: that reader is waiting, and is let go.
    writer_ = std::thread([this] {
        while (!stop_) {
            // A non-blocking open for writing fails while no reader has the FIFO open, so success
            // shows that one does; closing right away gives that reader end of file.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                // Once set, the flag is never cleared.
                released_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

PlantedFifo::~PlantedFifo() {
    // The thread checks stop_ every 10 ms, so the join waits about that long.
    stop_ = true;
    if (writer_.joinable()) writer_.join();
}

void ExpectReadAsMissing(const std::string& path, const std::function<std::string()>& read) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    // The baseline to compare against: whatever read gives when the path holds nothing.
    const std::string missing = read();
    {
        const PlantedFifo fifo(path);
        ASSERT_TRUE(fifo.planted()) << path;
        EXPECT_EQ(read(), missing) << "a FIFO at " << path;
        EXPECT_TRUE(fifo.NeverOpened()) << "the FIFO at " << path << " was opened: the reader waited on it";
    }
    std::filesystem::remove_all(path, ignored);
    std::filesystem::create_directory(path);
    EXPECT_EQ(read(), missing) << "a folder at " << path;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace qvtest
