#pragma once
// Per-user protection of a small secret (the mail password kept in the
// shared settings file): AES-256-GCM under a random key that lives in the
// user's own configuration folder. Only that user can read the key, so a
// copy of the settings file alone tells nobody the password.
#include <optional>
#include <string>

namespace platform::secrets {

// The key file: <user config folder>/Quorvane/mail-secret.key. It is made
// on the first Protect (mode 0600, in a folder of mode 0700) and refused
// when other users may read or write it, when it is a link, or when
// another user owns it.
std::string KeyPath();

// The protected bytes of clear (binary: version, nonce, cipher text, tag).
// nullopt with *error set when the key cannot be made or read.
std::optional<std::string> Protect(const std::string& clear, std::string* error = nullptr);
// The clear text again; nullopt with *error set when the key is missing
// or refused, or the bytes were not made with this user's key (or were
// changed since).
std::optional<std::string> Unprotect(const std::string& bytes, std::string* error = nullptr);

}  // namespace platform::secrets
