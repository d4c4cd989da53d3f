/*
 * Gives a test a tmpfs of a few kilobytes to fill up. RunThisTestInside runs the current test
 * again under unshare with QV_SMALL_DISK_INSIDE set, so in that run Inside() is true and the test
 * mounts the disk instead of starting yet another copy. The mount lies in a folder of the object's
 * own TempDir and is detached when the object goes.
 */
#include "tests/support/SmallDisk.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

namespace qvtest {
namespace {

constexpr const char* kInsideVariable = "QV_SMALL_DISK_INSIDE";
constexpr int kRunMs = 180000;

}  // namespace

SmallDisk::SmallDisk(int kilobytes) : folder_(dir_ / "disk") {
    std::filesystem::create_directories(folder_);
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    // For 64 kilobytes the option reads "size=64k". On failure mounted_ stays false, so
    // FillLeaving refuses to write anything.
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) == 0;
    EXPECT_TRUE(mounted_) << "no tmpfs on " << folder_ << ": " << std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH unmounts even while a file on the disk is still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallDisk::FillLeaving(std::size_t freeBytes) {
    // Never the disk the folder lies on.
    if (!mounted_) return false;
    const std::string filler = folder_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'f');
    off_t size = 0;
    // Writes 4096-byte blocks until a write fails; size counts every byte written, including a
    // last partial block.
    for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) size += n;
    // Only ENOSPC means the disk was filled, as opposed to the write failing some other way.
    const bool full = errno == ENOSPC;
    ::close(fd);
    // The disk is full: what is given back is what stays free.
    return full && size >= static_cast<off_t>(freeBytes) &&
           ::truncate(filler.c_str(), size - static_cast<off_t>(freeBytes)) == 0;
}

bool SmallDisk::NearlyFullWith(const std::string& name, const std::string& bytes, std::size_t freeBytes) {
    WriteFile(*this / name, bytes);
    return FillLeaving(freeBytes);
}

bool SmallDisk::Inside() { return std::getenv(kInsideVariable) != nullptr; }

void SmallDisk::RunThisTestInside() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Picks out just this test from the same binary, e.g. "--gtest_filter=Suite.Name".
    const QString filter = QString::fromStdString("--gtest_filter=" + std::string(test->test_suite_name()) + "." +
                                                  test->name());
    QStringList arguments;
    // As root a mount namespace is enough; anyone else needs a user
    // namespace in which to be root.
    if (::geteuid() != 0) arguments << "--user" << "--map-root-user";
    // /proc/self/exe resolves to the running test program, so the copy inside is this same binary.
    arguments << "--mount" << "--propagation" << "private" << QFileInfo("/proc/self/exe").canonicalFilePath()
              << filter;
    QProcess self;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes Inside() true in the copy, which keeps it from starting a further copy of its own.
    env.insert(kInsideVariable, "1");
    self.setProcessEnvironment(env);
    self.setProcessChannelMode(QProcess::MergedChannels);
    self.start("unshare", arguments);
    // When the unshare program cannot be started, the test is skipped rather than failed.
    if (!self.waitForStarted(10000)) GTEST_SKIP() << "unshare cannot be started: " << self.errorString().toStdString();
    const bool finished = self.waitForFinished(kRunMs);
    const std::string output = self.readAll().toStdString();
    ASSERT_TRUE(finished) << "the run inside did not end within " << kRunMs / 1000 << " s:\n" << output;
    // unshare itself failed: the test never ran.
    if (output.find("[==========]") == std::string::npos)
        GTEST_SKIP() << "no private mount namespace here: " << output;
    // A skip inside is passed on as a skip here, with the inner run's output as its reason.
    if (output.find("[  SKIPPED ]") != std::string::npos) GTEST_SKIP() << output;
    EXPECT_TRUE(self.exitStatus() == QProcess::NormalExit && self.exitCode() == 0) << output;
}

}  // namespace qvtest
