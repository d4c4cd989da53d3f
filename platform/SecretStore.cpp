/*
 * Encrypts and decrypts mail passwords with AES-256-GCM through libcrypto, loaded on first use.
 * Two keys exist: a per-user key file beside the user's settings store, and a machine key file
 * beside the machine store. Protect uses the machine key whenever its file exists and otherwise
 * makes the user key on first need. Unprotect picks the key from the first byte. Output is one
 * version byte, a 12-byte nonce, the cipher text and a 16-byte tag, with the purpose string
 * authenticated alongside. Key files are checked for type, owner, mode and an exact 32-byte size
 * before any use.
 */
#include "platform/SecretStore.h"

#include "platform/MachineStore.h"
#include "platform/SharedLibrary.h"
#include "platform/UserStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::secrets {
namespace {

// A 10-byte password seals to 1 + 12 + 10 + 16 = 39 bytes.
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
// The first byte tells which key: the user's own, or the machine's.
constexpr char kUserKeyVersion = '\x01';
constexpr char kSharedKeyVersion = '\x02';
// Binds the cipher text to its use: bytes protected for another purpose
// with the same key do not open as a mail password.
constexpr char kPurpose[] = "Quorvane mail password";

using Key = std::array<unsigned char, kKeyBytes>;

// OpenSSL's libcrypto, opened when a password is first protected or
// opened, not with every start of a program that might.
struct CryptoLibrary {
    SharedLibrary library{"libcrypto.so.3"};
    QV_LIBRARY_FUNCTION(library, EVP_aes_256_gcm);
    QV_LIBRARY_FUNCTION(library, EVP_CIPHER_CTX_ctrl);
    QV_LIBRARY_FUNCTION(library, EVP_CIPHER_CTX_free);
    QV_LIBRARY_FUNCTION(library, EVP_CIPHER_CTX_new);
    QV_LIBRARY_FUNCTION(library, EVP_DecryptFinal_ex);
    QV_LIBRARY_FUNCTION(library, EVP_DecryptInit_ex);
    QV_LIBRARY_FUNCTION(library, EVP_DecryptUpdate);
    QV_LIBRARY_FUNCTION(library, EVP_EncryptFinal_ex);
    QV_LIBRARY_FUNCTION(library, EVP_EncryptInit_ex);
    QV_LIBRARY_FUNCTION(library, EVP_EncryptUpdate);
    QV_LIBRARY_FUNCTION(library, RAND_bytes);
};

// nullptr, with *error set, when the library is not installed.
const CryptoLibrary* Crypto(std::string* error) {
    const CryptoLibrary* crypto = LibraryFunctions<CryptoLibrary>();
    if (crypto == nullptr && error != nullptr) *error = "No cipher library: " + LibraryFailure<CryptoLibrary>();
    return crypto;
}

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

std::string ModeText(mode_t mode) {
    char text[8];
    // The file-type bits are masked off. For example, st_mode 0100644 prints as "0644".
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

bool EnsureFolder(const std::string& folder, std::string* error) {
    std::error_code ec;
    // The error code is ignored; the stat below decides, so a folder made by someone else
    // meanwhile still counts.
    std::filesystem::create_directories(folder, ec);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetError(error, "The folder " + folder + " cannot be made");
        return false;
    }
    // A folder this user owns is kept private; one it does not own is left.
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(folder.c_str(), 0700);
    return true;
}

// Who may hold a key file: the user's own key is the user's alone; the
// machine's is root's (or the user's who runs), shared with its group for
// reading only.
enum class KeyKind { User, Shared };

// Why the key file's owner or mode make it unfit ("" when fit).
std::string RefusalOf(const std::string& path, const struct stat& st, KeyKind kind) {
    if (!S_ISREG(st.st_mode)) return "The key file " + path + " is not a plain file";
    // Only the machine key may belong to root; either kind may belong to the running user.
    const bool ownerFit = st.st_uid == ::geteuid() || (kind == KeyKind::Shared && st.st_uid == 0);
    if (!ownerFit) return "The key file " + path + " belongs to another user";
    // The user key allows no group or other bits: 0600 fits, while 0640 is refused.
    if (kind == KeyKind::User && (st.st_mode & 077) != 0)
        return "The key file " + path + " may be read by other users (mode " + ModeText(st.st_mode) +
               "); allow its owner only (chmod 600)";
    // The mask 027 catches group write and any bit for others: 0640 fits, while 0660 and 0644 are
    // refused.
    if (kind == KeyKind::Shared && (st.st_mode & 027) != 0)
        return "The key file " + path + " may be read by other users or changed by its group (mode " +
               ModeText(st.st_mode) + "); allow its owner and the data folder's group to read it only (chmod 640)";
    return "";
}

// The key file as it stands: true with the key, false with *error set.
bool ReadKey(const std::string& path, KeyKind kind, Key& key, std::string* error) {
    // O_NOFOLLOW makes a link fail with ELOOP instead of reading the file it points to.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (why == ELOOP) SetError(error, "The key file " + path + " is a link and is not used");
        else if (why == EACCES && kind == KeyKind::Shared)
            SetError(error, "The key file " + path + " cannot be read: this user is not in the group of the "
                            "data folder, which every user of the monitor must be in");
        else SetError(error, "The key file " + path + " cannot be read: " + std::strerror(why));
        return false;
    }
    struct stat st {};
    // The checks are made through the open descriptor, so the bytes read come from the very file
    // that passed them.
    bool ok = ::fstat(fd, &st) == 0;
    const std::string refusal = ok ? RefusalOf(path, st, kind) : "";
    if (!refusal.empty()) {
        SetError(error, refusal);
        ok = false;
    } else if (ok && st.st_size != static_cast<off_t>(kKeyBytes)) {
        SetError(error, "The key file " + path + " is damaged");
        ok = false;
    }
    // A single read must return all 32 bytes; a short read fails.
    if (ok) ok = ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    return ok;
}

// A new random key, written whole beside the final name and linked into
// place, so no reader ever sees half a key and two first users agree.
bool MakeKey(const std::string& path, Key& key, std::string* error) {
    const CryptoLibrary* crypto = Crypto(error);
    if (crypto == nullptr) return false;
    if (crypto->RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        SetError(error, "No random key could be made");
        return false;
    }
    // The pid keeps concurrent makers apart. The unlink clears a leftover from an earlier run that
    // had the same pid, which O_EXCL would otherwise refuse.
    const std::string temp = path + ".new-" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, "The key file " + path + " cannot be made: " + std::strerror(errno));
        return false;
    }
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temp.c_str(), path.c_str()) == 0;
    // Taken before unlink can overwrite errno.
    const int linkError = errno;
    ::unlink(temp.c_str());
    if (linked) return true;
    if (written && linkError == EEXIST) return ReadKey(path, KeyKind::User, key, error);
    SetError(error, "The key file " + path + " cannot be made: " + std::strerror(linkError));
    return false;
}

// lstat makes a link count as present, so ReadKey then refuses it rather than a new key being made
// over it.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The user's own key; made when missing and create is set.
bool LoadUserKey(bool create, Key& key, std::string* error) {
    const std::string path = KeyPath();
    // An existing file is never replaced: a damaged or unfit one gives an error, not a new key.
    if (Exists(path)) return ReadKey(path, KeyKind::User, key, error);
    if (!create) {
        SetError(error, "The key file " + path + " is missing");
        return false;
    }
    if (!EnsureFolder(std::filesystem::path(path).parent_path().string(), error)) return false;
    return MakeKey(path, key, error);
}

struct CipherDeleter {
    // Only a context the library made is ever freed.
    void operator()(EVP_CIPHER_CTX* ctx) const { Crypto(nullptr)->EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::string KeyPath() {
    // Beside the user's own settings store.
    const std::filesystem::path store(userstore::StorePath("Quorvane Verasco"));
    return (store.parent_path() / "mail-secret.key").string();
}

std::string SharedKeyPath() {
    return (std::filesystem::path(machinestore::StorePath()).parent_path() / "mail-secret.key").string();
}

std::optional<std::string> Protect(const std::string& clear, std::string* error) {
    const CryptoLibrary* crypto = Crypto(error);
    if (crypto == nullptr) return std::nullopt;
    const CryptoLibrary& c = *crypto;
    Key key{};
    // The machine's key whenever the install step made one: then every
    // user of the settings file can open the password.
    const bool shared = Exists(SharedKeyPath());
    if (!(shared ? ReadKey(SharedKeyPath(), KeyKind::Shared, key, error) : LoadUserKey(true, key, error)))
        return std::nullopt;
    // Each call draws a fresh random nonce, so sealing the same password twice gives different
    // bytes.
    std::string nonce(kNonceBytes, '\0');
    if (c.RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(nonce.size())) != 1) {
        SetError(error, "No random nonce could be made");
        return std::nullopt;
    }
    Cipher ctx(c.EVP_CIPHER_CTX_new());
    std::string sealed(clear.size() + 16, '\0');
    std::string tag(kTagBytes, '\0');
    int len = 0, tail = 0;
    // The order matters: choose the cipher, set the 12-byte nonce length, give the key and nonce,
    // feed the purpose as authenticated data with no output, encrypt, finish, then read the tag.
    const bool ok =
        ctx && c.EVP_EncryptInit_ex(ctx.get(), c.EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        c.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
        c.EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), Bytes(nonce)) == 1 &&
        c.EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kPurpose),
                          static_cast<int>(sizeof kPurpose - 1)) == 1 &&
        c.EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(sealed.data()), &len, Bytes(clear),
                          static_cast<int>(clear.size())) == 1 &&
        c.EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(sealed.data()) + len, &tail) == 1 &&
        c.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1;
    // The key is wiped on both success and failure before returning.
    key.fill(0);
    if (!ok) {
        SetError(error, "The text could not be protected");
        return std::nullopt;
    }
    sealed.resize(static_cast<std::size_t>(len + tail));
    return std::string(1, shared ? kSharedKeyVersion : kUserKeyVersion) + nonce + sealed + tag;
}

bool ProtectedForOneUserOnly(const std::string& bytes) {
    return !bytes.empty() && bytes[0] == kUserKeyVersion && Exists(SharedKeyPath());
}

std::optional<std::string> Unprotect(const std::string& bytes, std::string* error) {
    // The shortest valid input is 1 + 12 + 16 = 29 bytes, which is what an empty password seals
    // to.
    if (bytes.size() < 1 + kNonceBytes + kTagBytes || (bytes[0] != kUserKeyVersion && bytes[0] != kSharedKeyVersion)) {
        SetError(error, "The protected text is damaged");
        return std::nullopt;
    }
    const CryptoLibrary* crypto = Crypto(error);
    if (crypto == nullptr) return std::nullopt;
    const CryptoLibrary& c = *crypto;
    Key key{};
    const bool shared = bytes[0] == kSharedKeyVersion;
    // Opening passes create as false, so it never makes a user key.
    if (!(shared ? ReadKey(SharedKeyPath(), KeyKind::Shared, key, error) : LoadUserKey(false, key, error)))
        return std::nullopt;
    const std::string nonce = bytes.substr(1, kNonceBytes);
    // The cipher text lies between nonce and tag. A 39-byte input gives bytes 13 to 22, 10 bytes
    // long.
    const std::string sealed = bytes.substr(1 + kNonceBytes, bytes.size() - 1 - kNonceBytes - kTagBytes);
    std::string tag = bytes.substr(bytes.size() - kTagBytes);
    Cipher ctx(c.EVP_CIPHER_CTX_new());
    std::string clear(sealed.size() + 16, '\0');
    int len = 0, tail = 0;
    const bool ok =
        ctx && c.EVP_DecryptInit_ex(ctx.get(), c.EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        c.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
        c.EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), Bytes(nonce)) == 1 &&
        c.EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kPurpose),
                          static_cast<int>(sizeof kPurpose - 1)) == 1 &&
        c.EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &len, Bytes(sealed),
                          static_cast<int>(sealed.size())) == 1 &&
        c.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1 &&
        c.EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()) + len, &tail) == 1;
    key.fill(0);
    if (!ok) {
        SetError(error, shared ? "The protected text was not made with this machine's key, or was changed"
                               : "The protected text was not made with this user's key, or was changed");
        return std::nullopt;
    }
    clear.resize(static_cast<std::size_t>(len + tail));
    return clear;
}

}  // namespace platform::secrets
