#pragma once
// A file written anew without ever leaving a half-written one behind: the
// bytes go into a temporary file beside the target, which replaces the
// target by rename only when everything was written. The rename replaces
// whatever entry has the target's name; a symbolic link there is replaced,
// never followed. Until Commit, and after a failure, the target is as it
// was, and the temporary file is removed when the object goes.
//
// A replaced file keeps its mode, but a file of another user never hands
// on more than the folder gives a new file: in a shared folder another
// member could otherwise have this program leave a file of its own open
// to everyone, or set-user-ID.
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

class ReplacingFile {
public:
    // Creates the temporary file; ok() is false (and error() tells why)
    // when it cannot be made.
    explicit ReplacingFile(std::string target);
    // The same for a rewrite of what was read at target: read is what the
    // descriptor it was read through showed (fstat), nullopt when nothing
    // had the name. The temporary file takes the mode of that file, and
    // Commit renames only while the name still holds that very file (the
    // same device and inode), or still nothing; otherwise it fails with
    // ENOENT, as for a file that is gone, and leaves the name alone.
    ReplacingFile(std::string target, const std::optional<struct stat>& read);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool ok() const { return fd_ >= 0 && error_.empty(); }
    const std::string& error() const { return error_; }
    // The errno behind error(); 0 while there is none.
    int errorNumber() const { return errorNumber_; }
    const std::string& target() const { return target_; }
    // The temporary file, for writers that open files by name.
    const std::string& tempPath() const { return temp_; }
    int fd() const { return fd_; }

    // Appends bytes; false (and error()) when the write failed.
    bool Write(const std::string& bytes);
    bool Write(const char* data, std::size_t size);
    // Flushes to disk and renames over the target; false (the temporary
    // file removed, the target unchanged) on any failure.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

private:
    void Create(const std::optional<struct stat>& replaced);
    void Fail(const std::string& what, int errorNumber);
    bool StillNamesWhatWasRead();
    bool RenameOverTarget();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    std::string error_;
    int errorNumber_ = 0;
    // What Commit may replace: whatever has the name, or (a rewrite) only
    // the file that was read, or only nothing.
    enum class Replaces { Anything, TheFileRead, Nothing };
    Replaces replaces_ = Replaces::Anything;
    struct stat read_ {};
};

// The mode a file written anew in place of replaced gets (nullopt: a new
// file) at target: the replaced file's bits when it is this user's; else
// only those of its read and write bits that the folder gives a new file.
mode_t ReplacementMode(const std::string& target, const std::optional<struct stat>& replaced);

// A temporary file is held (a read lock on the open file description of fd,
// released when fd is closed) for as long as its program uses it, so that
// no other run takes it for a leftover.
void HoldTemporary(int fd);
// A run ended by a kill leaves its temporary files behind. These remove
// them at the next start: regular files of this user in folder named prefix
// and six letters or digits (the names mkstemp makes) that no running
// program holds. Links, files of other users, files held by a run under way
// (another copy, a test, a tool using the same engine) and names of any
// other shape stay.
void RemoveLeftTemporaries(const std::string& folder, const std::string& prefix);
// The temporary files of ReplacingFile(target).
void RemoveLeftReplacements(const std::string& target);

}  // namespace platform
