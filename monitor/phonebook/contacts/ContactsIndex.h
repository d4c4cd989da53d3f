#pragma once
// The contacts of a contacts folder (and of its contact sub-folders),
// indexed by the digits of every number per telephone field, so a caller's
// lookup costs a few look-ups in a sorted table and the reading of the one
// card found. The index holds no card: per number a hash of its digits, the
// fields it fills, its file and its card, and per file its name and how it
// looked when read, which is much less than the cards' text.
//
// The files stay the truth: before each look-up the folders are looked at
// (one stat each), a folder that changed is read again, and only its
// changed files are read, for their numbers alone. A file another program
// rewrites in place leaves its folder as it was: the kernel's change
// notices (inotify) name such files, and where there are none (a network
// share, whose other clients' writes the kernel does not see, or no watch
// to be had) every file is looked at every few seconds.
//
// Prepare builds the index on a thread of its own, which then keeps it up
// to date as the files change, so a big folder is read before the first
// call needs it and a change is read before the next one. A lookup has that
// thread look at the files and waits a moment for it; when the thread is
// still reading by then, the lookup takes what it has read so far (a call
// is never held up by a folder, however big or strange its files).
#include "monitor/phonebook/contacts/Contact.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct stat;

namespace contacts {

// A card in a file: the file's path and the card's place in it.
struct ContactRef {
    std::string file;
    std::size_t card = 0;
    bool operator==(const ContactRef&) const = default;
};

struct FoundContact {
    Contact contact;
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
// The vCard files directly in the folder (".vcf", any letter case), sorted
// by name as a user reads it (letter case only deciding between names
// otherwise alike).
std::vector<std::string> VCardFiles(const std::string& folder);

// How far the reading of the folders has come.
struct IndexProgress {
    bool reading = false;     // a folder is being read for a build or a change
    std::uint64_t done = 0;   // files read so far
    std::uint64_t total = 0;  // files to read
};

class ContactsIndex {
public:
    // Without notices every file is looked at every few seconds, as on a
    // network share.
    explicit ContactsIndex(bool useNotices = true);
    ~ContactsIndex();
    ContactsIndex(const ContactsIndex&) = delete;
    ContactsIndex& operator=(const ContactsIndex&) = delete;

    // How often the files themselves are looked at for changes in place.
    static constexpr std::int64_t kSweepMs = 3000;
    // A bigger file is not read (a card with large photos can be megabytes;
    // one of this size is no address book).
    static constexpr std::uint64_t kMaxFileBytes = 32u << 20;
    // The longest a lookup waits for the index's own thread.
    static constexpr std::int64_t kLookupWaitMs = 1000;

    // The folders searched, in order: the root alone, or (subFolders) the
    // root and its contact sub-folders depth first, parents before their
    // children, each only when it holds a vCard. False when root is not a
    // folder. Reading again costs only what changed since the last time.
    bool Attach(const std::string& root, bool subFolders);
    // Reads the folders Attach would search on the index's own thread and
    // keeps them up to date there from then on; Refresh and ContactCount
    // wait for what it has to do, Attach leaves the reading to it and Find
    // waits for it no longer than kLookupWaitMs. Nothing when root is not a
    // folder.
    void Prepare(const std::string& root, bool subFolders);
    // Adds the folder when it holds a vCard, then each contact sub-folder
    // (sorted by name, letter case ignored) the same way: depth first,
    // parents before their children. Links to folders are not followed,
    // each folder is visited once and the depth is bounded, so a folder
    // that links back to itself costs no more than one without the link.
    static void BuildFolderCollection(const std::string& folder, std::vector<std::string>& list);
    // Forgets the folder list; what was read (and the watches on the
    // folders) is kept, so attaching the same folder again costs what a
    // lookup costs.
    void Release();
    bool Attached() const { return attached_; }
    const std::vector<std::string>& FolderList() const { return folderList_; }

    // Brings the attached folders up to date with the files.
    void Refresh();
    // The first contact, folder by folder and within a folder field by
    // field, that has a number of those digits in that field (a North
    // American number with or without its country code), as its file holds
    // it now. Refreshes first; while the index's own thread reads, in what
    // it has read so far.
    std::optional<FoundContact> Find(const std::string& digits, const std::vector<PhoneField>& fields);
    // How many contacts the attached folders hold.
    std::size_t ContactCount();
    // How often a file was read, and how often one was looked at (what a
    // change and a lookup cost; for tests).
    std::uint64_t Parses() const { return parses_; }
    std::uint64_t FileLooks() const { return fileLooks_; }
    // Every searched folder is watched for changes in place.
    bool Watched() const { return watched_; }

    // What the index's own thread has done of its reading; any thread may ask.
    IndexProgress Progress() const;
    // Called, on the waiting thread, about every 100 ms while a caller
    // waits for the index's own thread.
    void SetWaitNotice(std::function<void(const IndexProgress&)> notice);

private:
    // How a file looked when it was read; all zero when not trusted, so
    // the next look reads it again.
    struct FileMark {
        std::uint64_t inode = 0, size = 0;
        std::int64_t mtimeNs = 0, ctimeNs = 0;
        bool operator==(const FileMark&) const = default;
        bool Known() const { return inode != 0 || size != 0 || mtimeNs != 0 || ctimeNs != 0; }
    };
    struct IndexedFile {
        std::uint32_t nameAt = 0;  // in Folder::names
        std::uint32_t cards = 0;
        std::uint16_t nameSize = 0;
        // Only the folder's listing has looked at it: a regular file then.
        bool listedOnly = true;
        FileMark mark;
    };
    // One number of a card: the upper 48 bits a hash of its digits, the
    // lower 16 the fields it fills; its file and card.
    struct NumberKey {
        std::uint64_t key = 0;
        std::uint32_t file = 0, card = 0;
    };
    struct Folder {
        std::string path;
        FileStamp stamp;
        std::string names;                // every file's name, one after another
        std::vector<IndexedFile> files;   // in VCardFiles' order
        std::vector<NumberKey> numbers;   // by hash, then file, then card
        // Where each card begins, for the files of several cards.
        std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> cardBegins;
        std::size_t contacts = 0;

        std::string_view Name(std::uint32_t file) const;
        std::string PathOf(std::uint32_t file) const { return path + "/" + std::string(Name(file)); }
    };
    // A file read again: how it looks now; its cards' beginnings, for a file
    // of several, are in its reader's Reads::begins from beginsAt on.
    struct FileRead {
        std::uint32_t file = 0;
        FileMark mark;
        std::uint32_t cards = 0;
        std::uint32_t beginsAt = 0;
    };
    // What one reader read, one file after another: the files that changed,
    // their numbers and their cards' beginnings.
    struct Reads {
        std::vector<FileRead> files;
        std::vector<NumberKey> numbers;
        std::vector<std::uint32_t> begins;
    };
    struct Counts {
        std::uint64_t looks = 0, parses = 0;
    };
    struct Job {
        std::string root;
        bool subFolders = false;
    };
    // Keeps the index's own thread off the index while the caller uses it.
    class Hold;

    // Has the index's own thread look at the files (and take the job it
    // was given), waiting up to kLookupWaitMs for it; true when it did.
    bool RefreshByThread();
    // The contact in the folders read so far (data_ held).
    std::optional<FoundContact> Search(const std::string& digits, const std::vector<PhoneField>& fields) const;

    // Reads root's folders afresh unless they are the ones read; true when read.
    bool Rebase(const std::string& root, bool subFolders);
    void RefreshHeld();
    // The changes since the last look read; with sweep, every file looked
    // at. True when every file was looked at.
    bool Update(bool sweep);
    void Rebuild();
    // Watches the searched folders; watched_ when every one is on a local
    // file system and has its watch.
    void Watch();
    // The files named by the change notices since the last look, read again;
    // false when notices were lost (then everything is looked at).
    bool ReadNotices();
    // Lists the folder's vCard files again, keeping what is known of each.
    void Relist(Folder& folder);
    // Looks at the files (all, or those named) and reads again those that
    // changed; reading marks the progress.
    void LookOver(Folder& folder, std::vector<std::uint32_t> which, bool reading);
    void Apply(Folder& folder, const std::vector<Reads>& reads);
    static FileMark MarkOf(const struct stat& st);
    // Reads the file again into reads when it changed.
    static void ReadIfChanged(int folderFd, const char* name, std::uint32_t file, const IndexedFile& known,
                              std::string& buffer, Counts& counts, Reads& reads);
    static void ReadNumbers(const std::string& bytes, FileRead& read, Reads& reads);
    std::optional<FoundContact> FindIn(const Folder& folder, std::string_view digits,
                                       const std::vector<PhoneField>& fields) const;

    void StartThread();
    void ThreadLoop();
    // Waits for a job, a change notice or kSweepMs of quiet; true after the quiet.
    bool WaitForWork();
    void Wake();

    bool useNotices_ = true;
    bool attached_ = false;
    // What the caller attached: a lookup finds nothing in other folders the
    // index's own thread holds until it has read these.
    std::string attachedRoot_;
    bool attachedSubFolders_ = false;
    // folders_ is what root_ and subFolders_ give (kept over a Release).
    bool built_ = false;
    std::string root_;
    bool subFolders_ = false;
    FileStamp rootStamp_;
    std::vector<std::string> folderList_;
    std::vector<Folder> folders_;
    std::int64_t lastSweep_ = 0;
    std::atomic<std::uint64_t> parses_{0};
    std::atomic<std::uint64_t> fileLooks_{0};
    int notifyFd_ = -1;
    std::unordered_map<int, std::size_t> watches_;  // watch -> index in folders_
    std::atomic<bool> watched_{false};

    // What the index's own thread changes of folders_, root_, subFolders_
    // and built_ while a lookup may read them.
    mutable std::mutex data_;
    // The index's own thread, and who may use the index now.
    std::thread thread_;
    int wakeFd_ = -1;
    mutable std::mutex control_;
    std::condition_variable turn_;
    bool stop_ = false;
    // Set as the index goes away: its readers stop between two files, so
    // the program's exit never waits for a big folder's reading.
    std::atomic<bool> stopping_{false};
    bool threadBusy_ = false;
    bool callerBusy_ = false;
    std::optional<Job> pending_;
    // Looks at the files asked for by lookups, and the last one done.
    std::uint64_t refreshAsked_ = 0, refreshDone_ = 0;
    std::function<void(const IndexProgress&)> waitNotice_;
    std::atomic<bool> reading_{false};
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
};

}  // namespace contacts
