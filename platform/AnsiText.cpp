/*
 * Converts between Windows-1252 bytes and QString one unit at a time through the cp1252 table,
 * which decodes each byte to one QChar and encodes each UTF-16 unit back to one byte, or '?' where
 * the table has none.
 */
#include "platform/AnsiText.h"

#include "platform/Cp1252.h"

namespace platform {
namespace {

char16_t Decode(unsigned char byte) { return static_cast<char16_t>(cp1252::ToUnicode(byte)); }

char Encode(char16_t unit) { return static_cast<char>(cp1252::FromUnicode(unit).value_or('?')); }

}  // namespace

QString FromAnsi(const std::string& bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) out.append(QChar(Decode(static_cast<unsigned char>(c))));
    return out;
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // An emoji, stored as two units, gives one '?' and skips its low half.
        if (ch.isHighSurrogate() && i + 1 < text.size()) {
            ++i;  // a character outside the basic plane has no single byte
            out.push_back('?');
            continue;
        }
        out.push_back(Encode(ch.unicode()));
    }
    return out;
}

}  // namespace platform
