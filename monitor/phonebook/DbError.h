#pragma once
// The errors the phonebook database raises. The numbers are the ones the
// callers of the database tell apart (a damaged file starts the repair
// question, a missing file or folder gives the status texts), so they stay
// fixed.
#include <stdexcept>
#include <string>

namespace phonebook {

enum class DbErrorCode : int {
    BadArgument = 5,       // unknown operator, bad schema
    Overflow = 6,          // a flag value out of range
    OutOfRange = 9,        // field number out of range
    TypeMismatch = 13,     // a flag set from text that is not a number
    FileNotFound = 53,
    DiskIo = 57,
    FileExists = 58,
    PermissionDenied = 70,
    CrossDevice = 74,      // a rename to another file system
    FileAccess = 75,       // writing a file opened read-only
    PathNotFound = 76,
    BadFileFormat = 321,   // damaged or foreign file
    NoCurrentRecord = 3021,
    UnknownField = 3265,
    NotOpen = 3704,        // used while closed
};

class DbError : public std::runtime_error {
public:
    DbError(DbErrorCode code, const std::string& what) : std::runtime_error(what), code_(code) {}
    DbErrorCode code() const { return code_; }
    int number() const { return static_cast<int>(code_); }

private:
    DbErrorCode code_;
};

// The error for a failed system call on path: a missing file is
// FileNotFound when its folder exists and PathNotFound when it does not.
DbError ErrorFromErrno(int err, const std::string& path);

}  // namespace phonebook
