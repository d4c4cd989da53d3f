#pragma once
// A file read and then written anew, in a folder other users share (the
// data folder, a shared phonebook's or call log's folder). Any member of
// the group can swap the name between two looks at it: for a link to a
// private file of the user running the program, say, just while the
// program reads, and back to a file of its own before the program writes.
// So the file is opened once, never through a link another user could
// have made and never waiting (a FIFO, a device), read through that one
// descriptor, written anew beside it with that file's mode
// (platform/ReplacingFile.h), and renamed over the name only while the
// name still holds that very file.
//
// A symbolic link is followed (its target read and replaced, the link
// kept) only when the link and its target both belong to the user running
// the program; any other link refuses the rewrite (ELOOP).
#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

class RewrittenFile {
public:
    // ReplaceOnly: nothing will be read, so the file need not be readable:
    // only which file has the name, and its mode, count.
    enum class Use { ReadAndReplace, ReplaceOnly };

    // Opens the file at path (a name that holds nothing is a new file).
    explicit RewrittenFile(std::string path, Use use = Use::ReadAndReplace);
    ~RewrittenFile();
    RewrittenFile(const RewrittenFile&) = delete;
    RewrittenFile& operator=(const RewrittenFile&) = delete;

    // False when the name holds something no rewrite may replace: a FIFO,
    // a device or a folder (ENOENT, the error of a missing file), another
    // user's link (ELOOP), a file that cannot be opened (its errno).
    bool ok() const { return absent_ || fd_ >= 0; }
    int error() const { return error_; }
    // True when a file was opened and it belongs to the user running the
    // program.
    bool OursOpened() const;

    // The file's bytes: "" when nothing had the name; nullopt, with errno
    // set, when the file cannot be read (a rewrite would then lose it, or
    // replace what another user put there).
    std::optional<std::string> Read();
    // Writes bytes in place of the file opened; false, with errno set and
    // the name left as it is, on any failure, and with ENOENT when the name
    // no longer holds that file (or, where nothing was, holds something
    // now). added: mode bits the replacement has besides that file's own
    // (S_IWUSR: a copy that stays writable), set on the new file before it
    // takes the name, never afterwards by name.
    bool Replace(const std::string& bytes, mode_t added = 0);

private:
    void OpenLinksTarget(Use use);
    void Fail(int err);

    std::string target_;  // the name replaced: the path, or our own link's target
    int fd_ = -1;
    bool absent_ = false;
    struct stat opened_ {};
    int error_ = 0;
};

// Writes bytes in place of whatever regular file has the name path (a new
// file: with the bits of its folder, platform/FileModes.h), as a
// RewrittenFile that reads nothing. False on failure, with the file as it
// was.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace platform
