#pragma once
// The system's text is single-byte Windows-1252; windows speak QString.
// These two are the only crossing between them.
#include <QString>
#include <string>

namespace platform {

QString FromAnsi(const std::string& bytes);
// Characters outside Windows-1252 become '?'.
std::string ToAnsi(const QString& text);

}  // namespace platform
