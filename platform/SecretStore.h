#pragma once
// Protection of a small secret (the mail password kept in the shared
// settings file): AES-256-GCM under a random key kept apart from that
// file. Every user who shares the settings must send the mail, so the key
// is the machine's: a file beside the machine store, made by the install
// step and readable by the group of the data folder only. Where the
// install step made none, the key is the user's own, in the user's
// configuration folder. Either way a copy of the settings file alone (or
// of the whole shared data folder) tells nobody the password.
#include <optional>
#include <string>

namespace platform::secrets {

// The key file: <user config folder>/Quorvane/mail-secret.key. It is made
// on the first Protect (mode 0600, in a folder of mode 0700) and refused
// when other users may read or write it, when it is a link, or when
// another user owns it.
std::string KeyPath();
// The machine's key: mail-secret.key in the machine store's folder
// (/etc/quorvane unless $QUORVANE_MACHINE_STORE names another), 32 random
// bytes, owned by root (or the user running) and the group of the data
// folder, mode 0640. Used whenever it exists; refused when others may read
// it, the group may write it, or it is a link.
std::string SharedKeyPath();

// The protected bytes of clear (binary: version, nonce, cipher text, tag),
// under the machine's key when there is one, else the user's own. nullopt
// with *error set when the key cannot be made or read.
std::optional<std::string> Protect(const std::string& clear, std::string* error = nullptr);
// The clear text again, with the key it was protected with; nullopt with
// *error set when that key is missing, unreadable (a user outside the
// data folder's group) or refused, or the bytes were not made with it (or
// were changed since).
std::optional<std::string> Unprotect(const std::string& bytes, std::string* error = nullptr);
// True when bytes were protected with a user's own key while the machine
// has its key now: protected again, they open for every user.
bool ProtectedForOneUserOnly(const std::string& bytes);

}  // namespace platform::secrets
