// The index's own thread, which reads a prepared folder and keeps it up to
// date, and the turns it takes with the callers. While it runs, only it
// changes the index: a lookup has it look at the files and waits a moment
// for that (hearing of a reading every so often), then searches what is
// read so far, the thread held off the index only while the lookup reads
// it. Without it, the index is used by one side at a time.
#include "monitor/phonebook/contacts/ContactsIndex.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace contacts {
namespace {

constexpr auto kNoticeEvery = std::chrono::milliseconds(100);

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

class ContactsIndex::Hold {
public:
    explicit Hold(ContactsIndex& index) : index_(index) {
        std::unique_lock lock(index_.control_);
        while (index_.threadBusy_ || index_.pending_) {
            if (index_.turn_.wait_for(lock, kNoticeEvery) == std::cv_status::no_timeout) continue;
            const auto notice = index_.waitNotice_;
            if (!notice) continue;
            lock.unlock();
            notice(index_.Progress());
            lock.lock();
        }
        index_.callerBusy_ = true;
    }
    ~Hold() {
        {
            const std::lock_guard lock(index_.control_);
            index_.callerBusy_ = false;
        }
        index_.turn_.notify_all();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    ContactsIndex& index_;
};

ContactsIndex::ContactsIndex(bool useNotices) : useNotices_(useNotices) {
    if (useNotices_) notifyFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

ContactsIndex::~ContactsIndex() {
    if (thread_.joinable()) {
        stopping_ = true;
        {
            const std::lock_guard lock(control_);
            stop_ = true;
        }
        turn_.notify_all();
        Wake();
        thread_.join();
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (notifyFd_ >= 0) ::close(notifyFd_);
}

bool ContactsIndex::Attach(const std::string& root, bool subFolders) {
    if (!IsFolder(root)) {
        attached_ = false;
        folderList_.clear();
        return false;
    }
    attachedRoot_ = root;
    attachedSubFolders_ = subFolders;
    if (thread_.joinable()) {
        // The index's own thread reads the folders, unless it reads them
        // already; a lookup finds what it has read so far.
        {
            const std::lock_guard lock(control_);
            const std::lock_guard data(data_);
            const bool asked = pending_ ? pending_->root == root && pending_->subFolders == subFolders
                                        : built_ && root_ == root && subFolders_ == subFolders;
            if (!asked) pending_ = Job{root, subFolders};
        }
        Wake();
        attached_ = true;
        const std::lock_guard data(data_);
        folderList_.clear();
        if (root_ == root && subFolders_ == subFolders)
            for (const Folder& folder : folders_) folderList_.push_back(folder.path);
        return true;
    }
    const Hold hold(*this);
    if (Rebase(root, subFolders)) {
        lastSweep_ = platform::clock().TickMs();
        attached_ = true;
    } else {
        attached_ = true;
        RefreshHeld();
    }
    folderList_.clear();
    for (const Folder& folder : folders_) folderList_.push_back(folder.path);
    return true;
}

void ContactsIndex::Prepare(const std::string& root, bool subFolders) {
    if (!IsFolder(root)) return;
    {
        const std::lock_guard lock(control_);
        pending_ = Job{root, subFolders};
    }
    if (!thread_.joinable()) StartThread();
    Wake();
}

void ContactsIndex::Release() {
    attached_ = false;
    folderList_.clear();
}

void ContactsIndex::Refresh() {
    const Hold hold(*this);
    RefreshHeld();
}

void ContactsIndex::RefreshHeld() {
    if (!attached_) return;
    // Watched folders tell of their changes; the others are looked over,
    // by the index's own thread when it runs.
    const std::int64_t now = platform::clock().TickMs();
    const bool sweep = !thread_.joinable() && !watched_ && (now - lastSweep_ >= kSweepMs || now < lastSweep_);
    if (Update(sweep)) lastSweep_ = now;
}

std::optional<FoundContact> ContactsIndex::Find(const std::string& digits, const std::vector<PhoneField>& fields) {
    if (thread_.joinable()) {
        RefreshByThread();
        const std::lock_guard data(data_);
        return Search(digits, fields);
    }
    const Hold hold(*this);
    RefreshHeld();
    const std::lock_guard data(data_);
    return Search(digits, fields);
}

std::optional<FoundContact> ContactsIndex::Search(const std::string& digits,
                                                  const std::vector<PhoneField>& fields) const {
    if (digits.empty()) return std::nullopt;
    // The index's own thread holds other folders until it has read these.
    if (attached_ && (root_ != attachedRoot_ || subFolders_ != attachedSubFolders_)) return std::nullopt;
    for (const Folder& folder : folders_)
        if (auto found = FindIn(folder, MatchDigits(digits), fields)) return found;
    return std::nullopt;
}

bool ContactsIndex::RefreshByThread() {
    std::unique_lock lock(control_);
    const std::uint64_t asked = ++refreshAsked_;
    Wake();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLookupWaitMs);
    while (refreshDone_ < asked && !stop_) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return false;
        if (turn_.wait_until(lock, std::min(now + kNoticeEvery, until)) == std::cv_status::no_timeout) continue;
        const auto notice = waitNotice_;
        if (!notice || std::chrono::steady_clock::now() >= until) continue;
        lock.unlock();
        notice(Progress());
        lock.lock();
    }
    return refreshDone_ >= asked;
}

std::size_t ContactsIndex::ContactCount() {
    const Hold hold(*this);
    std::size_t count = 0;
    for (const Folder& folder : folders_) count += folder.contacts;
    return count;
}

IndexProgress ContactsIndex::Progress() const {
    IndexProgress progress;
    progress.reading = reading_;
    progress.done = done_;
    progress.total = total_;
    return progress;
}

void ContactsIndex::SetWaitNotice(std::function<void(const IndexProgress&)> notice) {
    const std::lock_guard lock(control_);
    waitNotice_ = std::move(notice);
}

void ContactsIndex::StartThread() {
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { ThreadLoop(); });
}

void ContactsIndex::Wake() {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

bool ContactsIndex::WaitForWork() {
    // A folder to read, a change told, or the next look over the files.
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {notifyFd_, POLLIN, 0}};
    const nfds_t count = notifyFd_ >= 0 ? 2 : 1;
    const int ready = ::poll(fds, count, static_cast<int>(kSweepMs));
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        std::uint64_t wakes = 0;
        [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &wakes, sizeof wakes);
    }
    return ready == 0;
}

void ContactsIndex::ThreadLoop() {
    for (;;) {
        const bool quiet = WaitForWork();
        std::optional<Job> job;
        std::uint64_t asked = 0;
        {
            std::unique_lock lock(control_);
            turn_.wait(lock, [this] { return stop_ || !callerBusy_; });
            if (stop_) return;
            job = std::exchange(pending_, std::nullopt);
            asked = refreshAsked_;
            threadBusy_ = true;
        }
        // The thread keeps no time but the quiet since its last look: it
        // looks over the unwatched folders' files after kSweepMs of it.
        if (job && IsFolder(job->root)) {
            if (!Rebase(job->root, job->subFolders)) Update(false);
        } else if (built_) {
            Update(quiet && !watched_);
        }
        {
            const std::lock_guard lock(control_);
            threadBusy_ = false;
            refreshDone_ = asked;
        }
        turn_.notify_all();
    }
}

}  // namespace contacts
