#include "monitor/phonebook/contacts/ContactsIndex.h"

#include "monitor/phonebook/contacts/FolderListing.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <malloc.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

namespace contacts {
namespace {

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
    const listing::Entries entries = listing::ListFolder(folder);
    if (std::any_of(entries.files.begin(), entries.files.end(), listing::EndsWithVcf)) list.push_back(folder);
    if (depth >= kMaxFolderDepth) return;
    for (const std::string& sub : entries.folders) {
        const std::string path = folder + "/" + sub;
        if (IsContactFolder(path)) CollectFolders(path, depth + 1, seen, list);
    }
}

}  // namespace

bool IsContactFolder(const std::string& folder) {
    const listing::Entries entries = listing::ListFolder(folder);
    return entries.files.empty() || std::any_of(entries.files.begin(), entries.files.end(), listing::EndsWithVcf);
}

std::vector<std::string> VCardFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& name : listing::VCardNames(folder)) files.push_back(folder + "/" + name);
    return files;
}

std::string_view ContactsIndex::Folder::Name(std::uint32_t file) const {
    const IndexedFile& f = files[file];
    return std::string_view(names).substr(f.nameAt, f.nameSize);
}

void ContactsIndex::BuildFolderCollection(const std::string& folder, std::vector<std::string>& list) {
    FolderIds seen;
    CollectFolders(folder, 0, seen, list);
}

bool ContactsIndex::Rebase(const std::string& root, bool subFolders) {
    if (built_ && root == root_ && subFolders == subFolders_) return false;
    {
        const std::lock_guard data(data_);
        root_ = root;
        subFolders_ = subFolders;
    }
    rootStamp_ = StampOf(root).value_or(FileStamp{});
    Rebuild();
    return true;
}

void ContactsIndex::Rebuild() {
    std::vector<std::string> list;
    if (subFolders_) BuildFolderCollection(root_, list);
    else list.push_back(root_);
    {
        const std::lock_guard data(data_);
        std::vector<Folder> folders;
        for (const std::string& path : list) {
            // A folder read before keeps what it knows; only its changes are read.
            const auto known =
                std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.path == path; });
            Folder folder;
            if (known != folders_.end()) folder = std::move(*known);
            folder.path = path;
            folders.push_back(std::move(folder));
        }
        folders_ = std::move(folders);
        built_ = true;
    }
    // Watched before they are read, so a change while reading is noticed.
    Watch();
    std::uint64_t files = 0;
    for (Folder& folder : folders_) {
        const auto stamp = StampOf(folder.path);
        if (!stamp || !folder.stamp.Same(*stamp) || folder.files.empty()) {
            folder.stamp = stamp.value_or(FileStamp{});
            Relist(folder);
        }
        files += folder.files.size();
    }
    done_ = 0;
    total_ = files;
    for (Folder& folder : folders_) LookOver(folder, {}, true);
    // What the reading took goes back to the system: the program keeps the
    // index alone.
    ::malloc_trim(0);
}

bool ContactsIndex::Update(bool sweep) {
    // Notices first: the files they name are read before anything else.
    bool structure = !ReadNotices();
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
    if (structure) {
        if (rootStamp) rootStamp_ = *rootStamp;
        for (std::size_t i : changed) folders_[i].stamp = FileStamp{};
        Rebuild();
        return true;
    }
    for (std::size_t i : changed) {
        Folder& folder = folders_[i];
        folder.stamp = StampOf(folder.path).value_or(FileStamp{});
        Relist(folder);
        done_ = 0;
        total_ = folder.files.size();
        LookOver(folder, {}, true);
    }
    if (sweep)
        for (Folder& folder : folders_) LookOver(folder, {}, false);
    return sweep;
}

void ContactsIndex::Watch() {
    std::unordered_map<int, std::size_t> watches;
    bool all = notifyFd_ >= 0;
    constexpr std::uint32_t kEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                      IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    for (std::size_t i = 0; all && i < folders_.size(); ++i) {
        const int watch =
            OnNetworkShare(folders_[i].path) ? -1 : ::inotify_add_watch(notifyFd_, folders_[i].path.c_str(), kEvents);
        if (watch < 0) all = false;
        else watches[watch] = i;
    }
    if (!all) watches.clear();
    // A folder watched before keeps its watch; the others' watches go (their
    // last notices then name no watch and are passed over).
    for (const auto& [watch, folder] : watches_)
        if (!watches.count(watch)) ::inotify_rm_watch(notifyFd_, watch);
    watches_ = std::move(watches);
    watched_ = all;
}

bool ContactsIndex::ReadNotices() {
    if (notifyFd_ < 0) return true;
    alignas(inotify_event) char buffer[16384];
    // Several notices of one file (made, written, closed) read it once.
    std::map<std::size_t, std::set<std::uint32_t>> named;  // folder -> its files
    bool whole = true;
    for (;;) {
        const ssize_t got = ::read(notifyFd_, buffer, sizeof buffer);
        if (got <= 0) break;  // nothing more (EAGAIN)
        for (const char* at = buffer; at < buffer + got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + notice->len;
            if (notice->mask & IN_Q_OVERFLOW) whole = false;  // notices lost
            const auto watch = watches_.find(notice->wd);
            if (watch == watches_.end()) continue;
            // A folder gone or moved: its watch is no more.
            if (notice->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) whole = false;
            if (notice->len == 0 || !listing::EndsWithVcf(notice->name)) continue;
            // A file made or renamed changes its folder's stamp too and is read
            // with the folder's list; here only the files read before matter.
            const Folder& folder = folders_[watch->second];
            const std::string_view name(notice->name);
            const auto known = std::lower_bound(folder.files.begin(), folder.files.end(), name,
                                                [&](const IndexedFile& f, std::string_view n) {
                                                    return listing::NameBefore(std::string_view(folder.names).substr(f.nameAt, f.nameSize), n);
                                                });
            if (known != folder.files.end() && folder.Name(static_cast<std::uint32_t>(known - folder.files.begin())) == name)
                named[watch->second].insert(static_cast<std::uint32_t>(known - folder.files.begin()));
        }
    }
    if (!watched_) return true;
    for (auto& [folder, files] : named) LookOver(folders_[folder], {files.begin(), files.end()}, false);
    return whole;
}

void ContactsIndex::Relist(Folder& folder) {
    const std::vector<std::string> names = listing::VCardNames(folder.path);
    const std::lock_guard data(data_);
    Folder listed;
    std::vector<std::uint32_t> moved(folder.files.size(), UINT32_MAX);  // old index -> new one
    std::size_t old = 0;
    for (const std::string& name : names) {
        while (old < folder.files.size() && listing::NameBefore(folder.Name(static_cast<std::uint32_t>(old)), name))
            ++old;
        IndexedFile file;
        if (old < folder.files.size() && folder.Name(static_cast<std::uint32_t>(old)) == name) {
            file = folder.files[old];
            moved[old] = static_cast<std::uint32_t>(listed.files.size());
            ++old;
        }
        file.nameAt = static_cast<std::uint32_t>(listed.names.size());
        file.nameSize = static_cast<std::uint16_t>(name.size());
        listed.names += name;
        listed.files.push_back(file);
    }
    // The numbers of the files still there keep their order: the files kept
    // theirs.
    std::erase_if(folder.numbers, [&](NumberKey& n) {
        n.file = moved[n.file];
        return n.file == UINT32_MAX;
    });
    for (auto& [file, begins] : folder.cardBegins)
        if (moved[file] != UINT32_MAX) listed.cardBegins[moved[file]] = std::move(begins);
    folder.names = std::move(listed.names);
    folder.names.shrink_to_fit();
    folder.files = std::move(listed.files);
    folder.files.shrink_to_fit();
    folder.cardBegins = std::move(listed.cardBegins);
    folder.contacts = 0;
    for (const IndexedFile& file : folder.files) folder.contacts += file.cards;
}

}  // namespace contacts
