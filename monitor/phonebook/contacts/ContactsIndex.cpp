#include "monitor/phonebook/contacts/ContactsIndex.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>
#include <set>
#include <unordered_set>
#include <utility>

namespace contacts {
namespace {

bool EndsWithVcf(const std::string& name) {
    if (name.size() < 5) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".vcf";
}

struct Entries {
    std::vector<std::string> files, folders;  // names, sorted
};

// The folder's entries, hidden ones left out. A link to a file counts as
// the file; a link to a folder is left out, as a link back up the tree
// ("ln -s . x") would make the tree endless.
Entries ListFolder(const std::string& folder) {
    Entries out;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return out;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        const bool link = S_ISLNK(st.st_mode);
        if (link && ::stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode) && !link) out.folders.push_back(name);
        else if (S_ISREG(st.st_mode)) out.files.push_back(name);
    }
    ::closedir(dir);
    const auto caseBlind = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    };
    std::sort(out.files.begin(), out.files.end(), caseBlind);
    std::sort(out.folders.begin(), out.folders.end(), caseBlind);
    return out;
}

std::optional<std::string> ReadUpTo(const std::string& path, std::uint64_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > limit) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

// A folder of a network share (or one the kernel cannot say of): the other
// clients' writes raise no change notices here.
bool OnNetworkShare(const std::string& folder) {
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0) return true;
    switch (static_cast<std::uint32_t>(fs.f_type)) {
        case 0x6969u:      // NFS
        case 0x517Bu:      // SMB
        case 0xFF534D42u:  // CIFS
        case 0xFE534D42u:  // SMB2
        case 0x65735546u:  // FUSE (sshfs, rclone...)
        case 0x01021997u:  // 9P
        case 0x00C36400u:  // Ceph
        case 0x5346414Fu:  // AFS
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nowNs = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    constexpr std::int64_t kRacyNs = 2'000'000'000;
    s.racy = nowNs - s.mtimeNs < kRacyNs;
    return s;
}

bool IsContactFolder(const std::string& folder) {
    const Entries entries = ListFolder(folder);
    return entries.files.empty() || std::any_of(entries.files.begin(), entries.files.end(), EndsWithVcf);
}

std::vector<std::string> VCardFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& name : ListFolder(folder).files)
        if (EndsWithVcf(name)) files.push_back(folder + "/" + name);
    return files;
}

ContactsIndex::~ContactsIndex() {
    if (notifyFd_ >= 0) ::close(notifyFd_);
}

bool ContactsIndex::Attach(const std::string& root, bool subFolders) {
    const auto stamp = StampOf(root);
    struct stat st {};
    if (!stamp || ::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        Release();
        return false;
    }
    const bool same = built_ && root == root_ && subFolders == subFolders_;
    root_ = root;
    subFolders_ = subFolders;
    attached_ = true;
    if (!same) {
        rootStamp_ = *stamp;
        Rebuild();
        lastSweep_ = platform::clock().TickMs();
    } else {
        folderList_.clear();
        for (const Folder& folder : folders_) folderList_.push_back(folder.path);
        Refresh();
    }
    return true;
}

void ContactsIndex::Release() {
    attached_ = false;
    folderList_.clear();
}

namespace {

// An address book nests a few levels; a deeper tree is no address book, and
// the bound keeps a lookup's walk short whatever the folder holds.
constexpr int kMaxFolderDepth = 16;

using FolderIds = std::set<std::pair<dev_t, ino_t>>;

// Each folder once, by device and inode: a folder mounted again inside
// itself is not walked twice.
bool FirstVisit(const std::string& folder, FolderIds& seen) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && seen.emplace(st.st_dev, st.st_ino).second;
}

void CollectFolders(const std::string& folder, int depth, FolderIds& seen, std::vector<std::string>& list) {
    if (!FirstVisit(folder, seen)) return;
    const Entries entries = ListFolder(folder);
    if (std::any_of(entries.files.begin(), entries.files.end(), EndsWithVcf)) list.push_back(folder);
    if (depth >= kMaxFolderDepth) return;
    for (const std::string& sub : entries.folders) {
        const std::string path = folder + "/" + sub;
        if (IsContactFolder(path)) CollectFolders(path, depth + 1, seen, list);
    }
}

}  // namespace

void ContactsIndex::BuildFolderCollection(const std::string& folder, std::vector<std::string>& list) {
    FolderIds seen;
    CollectFolders(folder, 0, seen, list);
}

void ContactsIndex::Rebuild() {
    std::vector<std::string> list;
    if (subFolders_) BuildFolderCollection(root_, list);
    else list.push_back(root_);
    std::vector<Folder> folders;
    for (const std::string& path : list) {
        // A folder read before keeps what it knows; only its changes are read.
        const auto known = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.path == path; });
        Folder folder;
        if (known != folders_.end()) folder = std::move(*known);
        folder.path = path;
        folders.push_back(std::move(folder));
    }
    folders_ = std::move(folders);
    folderList_ = list;
    built_ = true;
    // Watched before they are read, so a change while reading is noticed.
    Watch();
    for (Folder& folder : folders_) {
        const auto stamp = StampOf(folder.path);
        if (stamp && folder.stamp.Same(*stamp) && !folder.files.empty()) {
            ScanFolder(folder, false);
            continue;
        }
        folder.stamp = stamp.value_or(FileStamp{});
        ScanFolder(folder, true);
    }
    // Files of folders no longer searched are forgotten.
    std::unordered_set<std::string> used;
    for (const Folder& folder : folders_) used.insert(folder.files.begin(), folder.files.end());
    for (auto it = files_.begin(); it != files_.end();) it = used.count(it->first) ? std::next(it) : files_.erase(it);
}

void ContactsIndex::Watch() {
    if (notifyFd_ >= 0) ::close(notifyFd_);
    watches_.clear();
    notifyFd_ = useNotices_ ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
    watched_ = notifyFd_ >= 0;
    constexpr std::uint32_t kEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                      IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    for (std::size_t i = 0; watched_ && i < folders_.size(); ++i) {
        const int watch = OnNetworkShare(folders_[i].path)
                              ? -1
                              : ::inotify_add_watch(notifyFd_, folders_[i].path.c_str(), kEvents);
        if (watch < 0) watched_ = false;
        else watches_[watch] = i;
    }
    if (!watched_ && notifyFd_ >= 0) {
        ::close(notifyFd_);
        notifyFd_ = -1;
        watches_.clear();
    }
}

bool ContactsIndex::ReadNotices() {
    alignas(inotify_event) char buffer[16384];
    // Several notices of one file (made, written, closed) read it once.
    std::map<std::string, std::size_t> named;  // file -> its folder
    bool whole = true;
    for (;;) {
        const ssize_t got = ::read(notifyFd_, buffer, sizeof buffer);
        if (got <= 0) break;  // nothing more (EAGAIN)
        for (const char* at = buffer; at < buffer + got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + notice->len;
            // Notices lost, or a folder gone or moved: its watch is no more.
            if (notice->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) whole = false;
            const auto watch = watches_.find(notice->wd);
            if (watch == watches_.end() || notice->len == 0 || !EndsWithVcf(notice->name)) continue;
            // A file made or renamed changes its folder's stamp too and is read
            // with the folder's list; here only the files read before matter.
            std::string path = folders_[watch->second].path + "/" + notice->name;
            if (files_.count(path)) named.emplace(std::move(path), watch->second);
        }
    }
    std::vector<bool> touched(folders_.size(), false);
    for (const auto& [path, folder] : named)
        if (ReadFile(path)) touched[folder] = true;
    for (std::size_t i = 0; i < folders_.size(); ++i)
        if (touched[i]) IndexFolder(folders_[i]);
    return whole;
}

void ContactsIndex::Refresh() {
    if (!attached_) return;
    // Notices first: the files they name are read before anything else.
    bool structure = watched_ && !ReadNotices();
    const auto rootStamp = StampOf(root_);
    structure = structure || !rootStamp || !rootStamp_.Same(*rootStamp);
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < folders_.size(); ++i) {
        const auto stamp = StampOf(folders_[i].path);
        if (stamp && folders_[i].stamp.Same(*stamp)) continue;
        changed.push_back(i);
        // A sub-folder that changed may have gained or lost its contacts.
        if (subFolders_) structure = true;
    }
    const std::int64_t now = platform::clock().TickMs();
    // Watched folders tell of their changes; the others are looked over.
    const bool sweep = !watched_ && (now - lastSweep_ >= kSweepMs || now < lastSweep_);
    if (structure) {
        if (rootStamp) rootStamp_ = *rootStamp;
        for (std::size_t i : changed) folders_[i].stamp = FileStamp{};
        Rebuild();
        lastSweep_ = now;
        return;
    }
    for (std::size_t i : changed) {
        folders_[i].stamp = StampOf(folders_[i].path).value_or(FileStamp{});
        ScanFolder(folders_[i], true);
    }
    if (sweep) {
        lastSweep_ = now;
        for (Folder& folder : folders_) ScanFolder(folder, false);
    }
}

void ContactsIndex::ScanFolder(Folder& folder, bool listFiles) {
    bool changed = false;
    if (listFiles) {
        std::vector<std::string> files = VCardFiles(folder.path);
        changed = files != folder.files;
        const std::unordered_set<std::string> now(files.begin(), files.end());
        for (const std::string& old : folder.files)
            if (!now.count(old)) files_.erase(old);
        folder.files = std::move(files);
    }
    for (const std::string& file : folder.files) changed |= ReadFile(file);
    if (changed || folder.contacts == 0) IndexFolder(folder);
}

bool ContactsIndex::ReadFile(const std::string& path) {
    ++fileLooks_;
    const auto stamp = StampOf(path);
    auto known = files_.find(path);
    if (!stamp) {
        if (known == files_.end()) return false;
        files_.erase(known);
        return true;
    }
    if (known != files_.end() && known->second.stamp.Same(*stamp)) return false;
    FileEntry entry;
    entry.stamp = *stamp;
    if (stamp->size <= kMaxFileBytes) {
        if (const auto bytes = ReadUpTo(path, kMaxFileBytes)) {
            ++parses_;
            for (const VCard& card : ParseVCards(*bytes)) entry.contacts.push_back(ContactOf(card));
        }
    }
    files_[path] = std::move(entry);
    return true;
}

void ContactsIndex::IndexFolder(Folder& folder) {
    for (auto& map : folder.byField) map.clear();
    folder.contacts = 0;
    for (const std::string& file : folder.files) {
        const auto entry = files_.find(file);
        if (entry == files_.end()) continue;
        for (std::size_t card = 0; card < entry->second.contacts.size(); ++card) {
            ++folder.contacts;
            for (const ContactNumber& number : entry->second.contacts[card].numbers) {
                if (number.digits.empty()) continue;
                for (const PhoneField field : number.fields)
                    folder.byField[static_cast<std::size_t>(field)].try_emplace(number.digits, ContactRef{file, card});
            }
        }
    }
}

std::optional<FoundContact> ContactsIndex::Find(const std::string& digits, const std::vector<PhoneField>& fields) {
    Refresh();
    if (digits.empty()) return std::nullopt;
    for (const Folder& folder : folders_) {
        for (const PhoneField field : fields) {
            const auto& map = folder.byField[static_cast<std::size_t>(field)];
            const auto found = map.find(digits);
            if (found == map.end()) continue;
            if (const Contact* contact = Get(found->second)) return FoundContact{contact, found->second};
        }
    }
    return std::nullopt;
}

const Contact* ContactsIndex::Get(const ContactRef& ref) {
    const auto entry = files_.find(ref.file);
    if (entry == files_.end() || ref.card >= entry->second.contacts.size()) return nullptr;
    return &entry->second.contacts[ref.card];
}

std::size_t ContactsIndex::ContactCount() const {
    std::size_t count = 0;
    for (const Folder& folder : folders_) count += folder.contacts;
    return count;
}

}  // namespace contacts
