#include "monitor/notify/mail/StoredPassword.h"

#include "monitor/notify/mail/MailEncoding.h"
#include "platform/SecretStore.h"

namespace mail {

PasswordRead PasswordFromStored(const std::string& stored) {
    PasswordRead read;
    if (stored.find_first_not_of(' ') == std::string::npos) return read;
    if (stored[0] != kProtectedMarker) {
        read.clear = DecodeBase64String(stored);
        read.olderForm = true;
        return read;
    }
    const std::string bytes = DecodeBase64String(stored.substr(1));
    std::string error;
    const auto clear = bytes.empty() ? std::nullopt : platform::secrets::Unprotect(bytes, &error);
    if (clear) {
        read.clear = *clear;
        read.olderForm = platform::secrets::ProtectedForOneUserOnly(bytes);
    } else read.error = error.empty() ? "The stored mail password is damaged" : error;
    return read;
}

std::optional<std::string> StoredFormOf(const std::string& clear, std::string* error) {
    if (clear.empty()) return std::string();
    const auto bytes = platform::secrets::Protect(clear, error);
    if (!bytes) return std::nullopt;
    return std::string(1, kProtectedMarker) + Base64SingleLine(*bytes);
}

}  // namespace mail
