/*
 * Looks a MIME type up by extension alone: the name "x" plus the extension is matched by name,
 * never by file content.
 */
#include "platform/ContentTypes.h"

#include <QMimeDatabase>
#include <QMimeType>

namespace platform {

std::optional<std::string> ContentTypeOfExtension(const std::string& extension) {
    if (extension.size() < 2 || extension[0] != '.') return std::nullopt;
    static const QMimeDatabase database;
    const QMimeType type =
        database.mimeTypeForFile(QString::fromLatin1("x") + QString::fromLatin1(extension.c_str()),
                                 QMimeDatabase::MatchExtension);
    // An unknown extension yields the database's default type, which is reported as nullopt.
    if (!type.isValid() || type.isDefault()) return std::nullopt;
    return type.name().toStdString();
}

}  // namespace platform
