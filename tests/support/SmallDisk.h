#pragma once
// A small file system of the test's own, for what a full disk does: a
// tmpfs of a few kilobytes in a mount namespace that only the test sees.
// The test runs itself once more inside such a namespace (unshare -m as
// root, in a user namespace of its own otherwise) and mounts it there:
//
//     if (!qvtest::SmallDisk::Inside()) return qvtest::SmallDisk::RunThisTestInside();
//     qvtest::SmallDisk disk(64);
//
// RunThisTestInside passes or fails as the run inside did, and skips with
// the reason where no such namespace can be made.
#include "tests/support/TestEnv.h"

#include <cstddef>
#include <string>

namespace qvtest {

class SmallDisk {
public:
    // Mounts a tmpfs of that many kilobytes on a fresh folder; a failure
    // fails the test. Unmounted when this goes.
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& folder() const { return folder_; }
    std::string operator/(const std::string& name) const { return folder_ + "/" + name; }
    // Fills the disk with the file "filler" until no more than freeBytes
    // are left; false when that cannot be done.
    bool FillLeaving(std::size_t freeBytes);
    // Writes bytes as the file name, then fills the disk: a disk that
    // holds that one file and has no more than freeBytes left.
    bool NearlyFullWith(const std::string& name, const std::string& bytes, std::size_t freeBytes);

    // True in the run that RunThisTestInside started.
    static bool Inside();
    // Runs the calling test again inside a private mount namespace and
    // reports its outcome as this test's.
    static void RunThisTestInside();

private:
    TempDir dir_;
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace qvtest
