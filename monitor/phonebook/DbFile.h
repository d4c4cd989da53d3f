#pragma once
// One open database file: positioned reads and writes and the file locks
// that several processes (and PCs sharing the file) take around them.
// Locks are open-file-description locks, so two handles in one process
// exclude each other too and closing one handle keeps the other's lock.
#include "monitor/phonebook/DbFileLayout.h"

#include <cstdint>
#include <string>

namespace phonebook {

class DbFile {
public:
    // Read-write when allowed, else read-only. Throws DbError (missing
    // file or folder, permission).
    static DbFile Open(const std::string& path);
    // A new file (which must not exist yet) for writing only, with the
    // read and write bits of its folder.
    static DbFile CreateExclusive(const std::string& path);
    DbFile() = default;
    ~DbFile();
    DbFile(DbFile&& other) noexcept;
    DbFile& operator=(DbFile&& other) noexcept;
    DbFile(const DbFile&) = delete;
    DbFile& operator=(const DbFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool readOnly() const { return readOnly_; }
    const std::string& path() const { return path_; }

    // Exactly n bytes at offset; a file that ends before them is damaged.
    std::string ReadAt(std::uint64_t offset, std::size_t n) const;
    // As many of the n bytes as the file holds.
    std::string ReadUpTo(std::uint64_t offset, std::size_t n) const;
    void WriteAt(std::uint64_t offset, const std::string& bytes);
    std::uint64_t Size() const;
    unsigned Mode() const;
    // The mode a file written anew in place of this one gets: its own, but
    // no more than the folder gives a new file when another user owns it
    // (platform/ReplacingFile.h).
    unsigned ReplacementMode() const;
    void SetMode(unsigned mode);
    void Sync();
    void Close();
    // True when the path now names another file than the one open here
    // (a compaction renamed its new file over the name). False when the
    // path names nothing at all.
    bool ReplacedAtPath() const;
    // True while the path names exactly the file open here, and no link.
    bool AtPath() const;

    // Holds a shared (readers) or exclusive (writers) lock on the whole
    // file, waiting for it.
    class Lock {
    public:
        Lock(const DbFile& file, bool exclusive);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int fd_;
    };

private:
    DbFile(int fd, std::string path, bool readOnly) : fd_(fd), path_(std::move(path)), readOnly_(readOnly) {}
    [[noreturn]] void Fail(int err) const;

    int fd_ = -1;
    std::string path_;
    bool readOnly_ = false;
};

// The layout and state of an open file, checked: a damaged header or a file
// shorter than its records is DbError BadFileFormat.
DbFileLayout ReadLayout(const DbFile& file, HeaderState& state);

// Renames from to to unless to exists (DbError FileExists then); never
// replaces a file.
void RenameNoReplace(const std::string& from, const std::string& to);
// Renames from over to and makes the rename durable.
void RenameReplacing(const std::string& from, const std::string& to);

}  // namespace phonebook
