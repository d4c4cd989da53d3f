#pragma once
// The form of the mail password in the settings file ([Email] Password):
// the password protected with the user's key (platform/SecretStore.h), as
// one line of Base64 behind the marker "~", which Base64 never uses. A
// value without the marker is the older form, the Base64 of the password
// itself: it is still read, and rewritten protected.
//
// A password is for the server it was typed for. The protected form holds,
// inside what is sealed, the server (host and port) and the user name the
// password was entered for, so whoever may write the shared settings file
// but has not the key can neither change that binding nor move a password
// to another binding: a changed byte does not open. (The machine's key is
// the group's: a member of it opens the password itself, so no binding
// can keep it from him.) A password protected before bindings were kept
// carries none: it is bound to the server named when it is first read.
#include <optional>
#include <string>

namespace mail {

inline constexpr char kProtectedMarker = '~';

// The server and user a password was entered for, as the settings name
// them: [Email] SMTPSERVER ("host" or "host:port", port 25 when none is
// named) and [Email] Login.
struct PasswordBinding {
    std::string host;
    std::string port;  // the text after the first ":"
    std::string user;

    // The host compared without regard to letter case, as DNS does; the
    // blanks around each do not count.
    bool operator==(const PasswordBinding& other) const;
    // "the server smtp.example.com:587 and the user desk", for the boxes
    // and the mail log.
    std::string Described() const;
};

// The binding that [Email] SMTPSERVER and Login name.
PasswordBinding BindingNamed(const std::string& smtpServer, const std::string& login);

struct PasswordRead {
    std::string clear;        // the password ("" for none)
    // Stored as plain Base64, without a binding, or under the user's own
    // key where the machine now has its key: to be rewritten.
    bool olderForm = false;
    // What it was entered for; none in the forms from before bindings.
    std::optional<PasswordBinding> binding;
    std::string error;        // set when a protected value could not be opened
};

// An empty or blank value is no password.
PasswordRead PasswordFromStored(const std::string& stored);
// The stored form of a password for that binding ("" for none); nullopt
// with *error when it cannot be protected (the user's key is refused).
std::optional<std::string> StoredFormOf(const std::string& clear, const PasswordBinding& binding,
                                        std::string* error = nullptr);

// Whether the password read may be sent to the server and user the
// settings name now: a bound one only to its own; one from before bindings
// to any (it is then bound to it), unless this user's passwords have been
// bound before: such a value is an old one put back into the shared file,
// and goes to none.
bool PasswordFits(const PasswordRead& read, const PasswordBinding& named, bool boundBefore);
// Why a password that does not fit is not sent, for the box and the log.
std::string NotSentBecause(const PasswordRead& read, const PasswordBinding& named);

}  // namespace mail
