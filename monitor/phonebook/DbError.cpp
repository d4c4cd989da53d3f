/*
 * Turns the errno of a failed system call on a path into a DbError whose message is the path
 * followed by the system's text for that error; every errno not listed here becomes DiskIo.
 */
#include "monitor/phonebook/DbError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace phonebook {

DbError ErrorFromErrno(int err, const std::string& path) {
    const std::string what = path + ": " + std::strerror(err);
    switch (err) {
    case ENOENT: {
        std::error_code ignored;
        const auto folder = std::filesystem::path(path).parent_path();
        // An empty parent, as for a bare file name, means the current folder and counts as
        // present. A failed check counts as a missing folder, so "a/b.db" with no folder "a" gives
        // PathNotFound.
        const bool folderThere = folder.empty() || std::filesystem::is_directory(folder, ignored);
        return DbError(folderThere ? DbErrorCode::FileNotFound : DbErrorCode::PathNotFound, what);
    }
    case ENOTDIR:
        return DbError(DbErrorCode::PathNotFound, what);
    case EACCES:
    case EPERM:
        return DbError(DbErrorCode::PermissionDenied, what);
    case EROFS:
    case EISDIR:
        return DbError(DbErrorCode::FileAccess, what);
    case EEXIST:
        return DbError(DbErrorCode::FileExists, what);
    case EXDEV:
        return DbError(DbErrorCode::CrossDevice, what);
    default:
        return DbError(DbErrorCode::DiskIo, what);
    }
}

}  // namespace phonebook
