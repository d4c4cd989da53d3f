#pragma once
// The form of the mail password in the settings file ([Email] Password):
// the password protected with the user's key (platform/SecretStore.h), as
// one line of Base64 behind the marker "~", which Base64 never uses. A
// value without the marker is the older form, the Base64 of the password
// itself: it is still read, and rewritten protected.
#include <optional>
#include <string>

namespace mail {

inline constexpr char kProtectedMarker = '~';

struct PasswordRead {
    std::string clear;        // the password ("" for none)
    // Stored as plain Base64, or under the user's own key where the
    // machine now has its key: to be rewritten.
    bool olderForm = false;
    std::string error;        // set when a protected value could not be opened
};

// An empty or blank value is no password.
PasswordRead PasswordFromStored(const std::string& stored);
// The stored form of a password ("" for none); nullopt with *error when
// it cannot be protected (the user's key is refused).
std::optional<std::string> StoredFormOf(const std::string& clear, std::string* error = nullptr);

}  // namespace mail
