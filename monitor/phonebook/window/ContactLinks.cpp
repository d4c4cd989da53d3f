/*
 * Turns stored texts into the addresses that the web and mail icons open. The web text is parsed
 * tolerantly and kept only as http or https with a host. The mail text is percent-encoded as a
 * whole after "mailto:".
 */
#include "monitor/phonebook/window/ContactLinks.h"

#include "platform/AnsiText.h"

#include <QUrl>

namespace phonebookwindow {

std::optional<std::string> WebAddressUrl(const std::string& text) {
    QString address = platform::FromAnsi(text).trimmed();
    if (address.isEmpty()) return std::nullopt;
    if (!address.contains("://")) address = "http://" + address;
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return std::nullopt;
    return url.toEncoded().toStdString();
}

std::optional<std::string> MailtoUrl(const std::string& address) {
    const QString trimmed = platform::FromAnsi(address).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (const QChar c : trimmed)
        if (c.category() == QChar::Other_Control) return std::nullopt;
    // Only "@" is kept as is besides the unreserved characters, so "a b@c" gives "mailto:a%20b@c".
    return "mailto:" + QUrl::toPercentEncoding(trimmed, "@").toStdString();
}

}  // namespace phonebookwindow
