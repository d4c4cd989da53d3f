/*
 * Converts the mail password to its stored form and back. StoredFormOf seals the password behind a
 * NUL and the host, port and user it is bound to, has the platform secret store protect that, and
 * writes it as single-line Base64 behind the marker. PasswordFromStored undoes those steps, and it
 * flags values that should be rewritten. PasswordFits checks the binding that was read against the
 * one the settings name now, and NotSentBecause words the refusal when they differ.
 */
#include "monitor/notify/mail/StoredPassword.h"

#include "monitor/notify/mail/MailEncoding.h"
#include "platform/SecretStore.h"

#include <algorithm>
#include <cctype>

namespace mail {
namespace {

// What is sealed for a bound password: a NUL (which no typed password
// begins with, so a password sealed before bindings reads as one without),
// then host, port and user, each ended by a NUL, then the password.
constexpr char kField = '\0';

// Only spaces count as blanks, so tabs are kept. An all-blank text gives "", and "  a b " gives "a
// b".
std::string Trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// With host "h", port "25", user "u" and password "pw", the sealed text is NUL h NUL 25 NUL u NUL
// pw.
std::string Sealed(const std::string& clear, const PasswordBinding& binding) {
    std::string sealed(1, kField);
    for (const std::string* field : {&binding.host, &binding.port, &binding.user}) sealed += *field + kField;
    return sealed + clear;
}

// The password and its binding from what was sealed; a text from before
// bindings is the password alone.
void Unsealed(const std::string& sealed, PasswordRead& read) {
    // A text that does not start with NUL is taken whole as the password, with no binding, and is
    // marked for rewriting.
    if (sealed.empty() || sealed[0] != kField) {
        read.clear = sealed;
        read.olderForm = true;
        return;
    }
    PasswordBinding binding;
    std::size_t at = 1;
    // Each field runs to the next NUL. If the third NUL is missing, the text was cut short: only
    // the error is set, and clear and binding stay empty. The password is everything after the
    // third NUL.
    for (std::string* field : {&binding.host, &binding.port, &binding.user}) {
        const std::size_t end = sealed.find(kField, at);
        if (end == std::string::npos) {
            read.error = "The stored mail password is damaged";
            return;
        }
        *field = sealed.substr(at, end - at);
        at = end + 1;
    }
    read.clear = sealed.substr(at);
    read.binding = binding;
}

}  // namespace

// Only the host ignores letter case: the port and the user must match exactly once spaces are
// trimmed.
bool PasswordBinding::operator==(const PasswordBinding& other) const {
    return Lower(Trimmed(host)) == Lower(Trimmed(other.host)) && Trimmed(port) == Trimmed(other.port) &&
           Trimmed(user) == Trimmed(other.user);
}

std::string PasswordBinding::Described() const {
    const std::string server = "the server " + Trimmed(host) + ":" + Trimmed(port);
    return server + (Trimmed(user).empty() ? " and no user name" : " and the user " + Trimmed(user));
}

// Splits at the first colon, without trimming. "mail.host:587" gives host "mail.host" and port
// "587"; "mail.host" gives port "25".
PasswordBinding BindingNamed(const std::string& smtpServer, const std::string& login) {
    const std::size_t colon = smtpServer.find(':');
    if (colon == std::string::npos) return {smtpServer, "25", login};
    return {smtpServer.substr(0, colon), smtpServer.substr(colon + 1), login};
}

PasswordRead PasswordFromStored(const std::string& stored) {
    PasswordRead read;
    // A blank value yields an empty read with no error, and PasswordFits lets that through.
    if (stored.find_first_not_of(' ') == std::string::npos) return read;
    if (stored[0] != kProtectedMarker) {
        read.clear = DecodeBase64String(stored);
        read.olderForm = true;
        return read;
    }
    const std::string bytes = DecodeBase64String(stored.substr(1));
    std::string error;
    // If the Base64 decodes to nothing, Unprotect is not called and the generic damaged text is
    // reported.
    const auto sealed = bytes.empty() ? std::nullopt : platform::secrets::Unprotect(bytes, &error);
    if (!sealed) {
        read.error = error.empty() ? "The stored mail password is damaged" : error;
        return read;
    }
    Unsealed(*sealed, read);
    // A value that opened and carries a binding is still flagged for rewriting when it was
    // protected for one user only.
    if (platform::secrets::ProtectedForOneUserOnly(bytes)) read.olderForm = true;
    return read;
}

std::optional<std::string> StoredFormOf(const std::string& clear, const PasswordBinding& binding,
                                        std::string* error) {
    // An empty password is stored as "" without using the key at all.
    if (clear.empty()) return std::string();
    const auto bytes = platform::secrets::Protect(Sealed(clear, binding), error);
    if (!bytes) return std::nullopt;
    return std::string(1, kProtectedMarker) + Base64SingleLine(*bytes);
}

// An unbound password fits only while this user's passwords have never been bound.
bool PasswordFits(const PasswordRead& read, const PasswordBinding& named, bool boundBefore) {
    if (read.clear.empty()) return true;
    return read.binding ? *read.binding == named : !boundBefore;
}

std::string NotSentBecause(const PasswordRead& read, const PasswordBinding& named) {
    const std::string entered = read.binding ? "was entered for " + read.binding->Described() + ", not for "
                                             : "was not entered for ";
    return "The stored e-mail password " + entered + named.Described() +
           ", which the settings name now: no login was sent. To send it there, type the password again "
           "in the settings (E-mail page).";
}

}  // namespace mail
