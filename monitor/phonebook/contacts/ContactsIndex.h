#pragma once
// The contacts of a contacts folder (and of its contact sub-folders), kept
// parsed in memory and indexed by the digits of every number per telephone
// field, so a caller's lookup costs a few hash look-ups. The files stay the
// truth: before each look-up the folders are looked at (one stat each), a
// folder that changed is read again, and only its changed files are parsed.
// A file another program rewrites in place leaves its folder as it was: the
// kernel's change notices (inotify) name such files, and where there are
// none (a network share, whose other clients' writes the kernel does not
// see, or no watch to be had) every file is looked at every few seconds.
#include "monitor/phonebook/contacts/Contact.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace contacts {

// A card in a file: the file's path and the card's place in it.
struct ContactRef {
    std::string file;
    std::size_t card = 0;
    bool operator==(const ContactRef&) const = default;
};

struct FoundContact {
    const Contact* contact = nullptr;
    ContactRef ref;
};

// What a file or folder looked like when it was read. File times move in
// steps of a clock tick, so a change made in the same tick as the look
// leaves the same stamp: a stamp taken within a moment of its time is
// "racy" and is not trusted (the file or folder is read again next time).
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t mtimeNs = 0, ctimeNs = 0;
    bool racy = false;
    bool Same(const FileStamp& o) const {
        return !racy && device == o.device && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs &&
               ctimeNs == o.ctimeNs;
    }
};
std::optional<FileStamp> StampOf(const std::string& path);

// True for a folder that can hold contacts: it holds a vCard file, or holds
// no file at all (an empty or new folder). A folder of other files (mail,
// documents) is not one. Hidden entries are not looked at.
bool IsContactFolder(const std::string& folder);
// The vCard files directly in the folder (".vcf", any letter case), sorted.
std::vector<std::string> VCardFiles(const std::string& folder);

class ContactsIndex {
public:
    // Without notices every file is looked at every few seconds, as on a
    // network share.
    explicit ContactsIndex(bool useNotices = true) : useNotices_(useNotices) {}
    ~ContactsIndex();
    ContactsIndex(const ContactsIndex&) = delete;
    ContactsIndex& operator=(const ContactsIndex&) = delete;

    // How often the files themselves are looked at for changes in place.
    static constexpr std::int64_t kSweepMs = 3000;
    // A bigger file is not read (a card with large photos can be megabytes;
    // one of this size is no address book).
    static constexpr std::uint64_t kMaxFileBytes = 32u << 20;

    // The folders searched, in order: the root alone, or (subFolders) the
    // root and its contact sub-folders depth first, parents before their
    // children, each only when it holds a vCard. False when root is not a
    // folder. Reading again costs only what changed since the last time.
    bool Attach(const std::string& root, bool subFolders);
    // Adds the folder when it holds a vCard, then each contact sub-folder
    // (sorted by name, letter case ignored) the same way: depth first,
    // parents before their children. Links to folders are not followed,
    // each folder is visited once and the depth is bounded, so a folder
    // that links back to itself costs no more than one without the link.
    static void BuildFolderCollection(const std::string& folder, std::vector<std::string>& list);
    // Forgets the folder list; the parsed files (and the watches on their
    // folders) are kept, so attaching the same folder again costs what a
    // lookup costs.
    void Release();
    bool Attached() const { return attached_; }
    const std::vector<std::string>& FolderList() const { return folderList_; }

    // Brings the attached folders up to date with the files.
    void Refresh();
    // The first contact, folder by folder and within a folder field by
    // field, that has a number of those digits in that field. Refreshes
    // first.
    std::optional<FoundContact> Find(const std::string& digits, const std::vector<PhoneField>& fields);
    // The contact of a ref, as last read; nullptr when it is gone.
    const Contact* Get(const ContactRef& ref);
    // How many contacts the attached folders hold.
    std::size_t ContactCount() const;
    // How often a file was parsed, and how often one was looked at (what a
    // change and a lookup cost; for tests).
    std::uint64_t Parses() const { return parses_; }
    std::uint64_t FileLooks() const { return fileLooks_; }
    // Every searched folder is watched for changes in place.
    bool Watched() const { return watched_; }

private:
    struct FileEntry {
        FileStamp stamp;
        std::vector<Contact> contacts;
    };
    struct Folder {
        std::string path;
        FileStamp stamp;
        std::vector<std::string> files;  // full paths, sorted
        // Per field: digits -> (file, card) of the first contact holding them.
        std::array<std::unordered_map<std::string, ContactRef>, kPhoneFieldCount> byField;
        std::size_t contacts = 0;
    };

    void Rebuild();
    // Watches the searched folders (closing the old watches); watched_ when
    // every one is on a local file system and has its watch.
    void Watch();
    // The files named by the change notices since the last look, read again;
    // false when notices were lost (then everything is looked at).
    bool ReadNotices();
    // Reads the folder's file list again (files) or only looks at the files
    // it knows; rebuilds its maps when any file changed.
    void ScanFolder(Folder& folder, bool listFiles);
    bool ReadFile(const std::string& path);
    void IndexFolder(Folder& folder);

    bool useNotices_ = true;
    bool attached_ = false;
    // folders_ is what root_ and subFolders_ give (kept over a Release).
    bool built_ = false;
    std::string root_;
    bool subFolders_ = false;
    FileStamp rootStamp_;
    std::vector<std::string> folderList_;
    std::vector<Folder> folders_;
    std::map<std::string, FileEntry> files_;
    std::int64_t lastSweep_ = 0;
    std::uint64_t parses_ = 0;
    std::uint64_t fileLooks_ = 0;
    int notifyFd_ = -1;
    std::unordered_map<int, std::size_t> watches_;  // watch -> index in folders_
    bool watched_ = false;
};

}  // namespace contacts
