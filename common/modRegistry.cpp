/*
 * Serves a registry addressed by text paths from two settings stores: the writable per-user store
 * stands for HKEY_CURRENT_USER and the read-only machine store for HKEY_LOCAL_MACHINE. Each
 * routine splits its path with RootStart, RootEnd, SubKey and ValueName, then maps the root to a
 * Branch. OpenKey and OpenOrCreateKey hold no store handle: they record the root and sub-key under
 * a new number in one process-wide map. The routines that open keys for themselves free that entry
 * through a KeyGuard. Values are kept as "<type>:<data>" text, and Decode turns that text into
 * system-style bytes before GetValue reads it.
 */
#include "common/modRegistry.h"

#include "platform/IniText.h"
#include "platform/MachineStore.h"
#include "platform/UserStore.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace modRegistry {
namespace {

const char* const kSource = "modRegistry";
// The per-user store's title for the current user's branch.
const char* const kUserBranch = "HKEY_CURRENT_USER";
// The store's key for a key's unnamed default value.
const char* const kDefaultValueKey = "@";

// The error number is the base plus n, so Error(2, ...) carries 0x80040002.
RuntimeError Error(int n, const std::string& text) { return RuntimeError(kErrorBase + n, kSource, text); }

// Pairs a root's short and long spelling with its key; FindRoot accepts either.
struct RootName {
    const char* shortName;
    const char* longName;
    RootKey key;
};

constexpr RootName kRoots[] = {
    {"HKCR", "HKEY_CLASSES_ROOT", RootKey::ClassesRoot},
    {"HKCU", "HKEY_CURRENT_USER", RootKey::CurrentUser},
    {"HKLM", "HKEY_LOCAL_MACHINE", RootKey::LocalMachine},
    {"HKUS", "HKEY_USERS", RootKey::Users},
    {"HKPD", "HKEY_PERFORMANCE_DATA", RootKey::PerformanceData},
    {"HKCC", "HKEY_CURRENT_CONFIG", RootKey::CurrentConfig},
    {"HKDD", "HKEY_DYN_DATA", RootKey::DynData},
};

// Changes only ASCII a to z; every other byte stays as it is.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Compares the prefix-long head of the text without regard to case; a text shorter than the prefix
// never matches.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Where the root name starts: after "\\computer\" when a computer is named.
std::size_t RootStart(const std::string& path) {
    // A path that does not begin with two backslashes names no computer. For "\\PC\HKCU\Soft\Val"
    // the next backslash is at 4, so the root starts at 5.
    if (path.rfind("\\\\", 0) != 0) return 0;
    const auto end = path.find('\\', 2);
    return end == std::string::npos ? path.size() : end + 1;
}

// Ends at the first backslash after the root start; in the example above that is 9, which puts
// "HKCU" at 5 to 8. With no backslash the root runs to the end of the path.
std::size_t RootEnd(const std::string& path) {
    const auto end = path.find('\\', RootStart(path));
    return end == std::string::npos ? path.size() : end;
}

std::string Computer(const std::string& path) {
    if (path.rfind("\\\\", 0) != 0) return "";
    const auto end = path.find('\\', 2);
    // Takes the text between the leading two backslashes and the next backslash, so
    // "\\PC\HKCU\..." gives "PC".
    return path.substr(2, end == std::string::npos ? std::string::npos : end - 2);
}

// The part between the root and the last backslash. "\\PC\HKCU\Soft\Val" gives substr(10, 4),
// which is "Soft". "HKCU\a\b\" gives "a\b".
std::string SubKey(const std::string& path) {
    const std::size_t rootEnd = RootEnd(path);
    const auto last = path.rfind('\\');
    // When the only backslash ends the root, as in "HKCU\Val", the sub-key is empty, which means
    // the root itself.
    if (last == std::string::npos || last <= rootEnd) return "";
    return path.substr(rootEnd + 1, last - rootEnd - 1);
}

// Everything after the last backslash, so a path ending with "\" has the empty name "" (the
// default value).
std::string ValueName(const std::string& path) {
    const auto last = path.rfind('\\');
    return last == std::string::npos ? path : path.substr(last + 1);
}

const RootName* FindRoot(const std::string& path) {
    const std::size_t start = RootStart(path);
    // The root name is upper-cased first, so "hkcu" and "hkey_current_user" both match.
    const std::string name = Upper(path.substr(start, RootEnd(path) - start));
    for (const auto& root : kRoots)
        if (name == root.shortName || name == root.longName) return &root;
    return nullptr;
}

const RootName& RequireRoot(const std::string& path) {
    const RootName* root = FindRoot(path);
    if (root == nullptr) throw Error(1, "Invalid root in registry key '" + path + "'");
    return *root;
}

// One branch of the registry over a settings store: a key is a section
// named by its key path, a value is "<type>:<data>" under its name.
struct Branch {
    // All section names of the store; each one is a full key path such as "a\b".
    std::function<std::vector<std::string>()> sections;
    // The value names stored under one section.
    std::function<std::vector<std::string>(const std::string&)> keys;
    // The stored text of one value, or nullopt when the section has no value of that name.
    std::function<std::optional<std::string>(const std::string&, const std::string&)> read;
    // Only a writable branch accepts writes, key creation and deletes.
    bool writable = false;
};

// The two branches are built on the first call and shared afterwards. Every root except
// CurrentUser and LocalMachine gets nullptr, so those roots hold nothing.
const Branch* BranchOf(RootKey root) {
    static const Branch user{
        [] { return platform::userstore::Sections(kUserBranch); },
        [](const std::string& s) { return platform::userstore::Keys(kUserBranch, s); },
        [](const std::string& s, const std::string& k) { return platform::userstore::Read(kUserBranch, s, k); },
        true};
    static const Branch machine{
        [] { return platform::machinestore::Sections(); },
        [](const std::string& s) { return platform::machinestore::Keys(s); },
        [](const std::string& s, const std::string& k) { return platform::machinestore::Read(s, k); },
        false};
    if (root == RootKey::CurrentUser) return &user;
    if (root == RootKey::LocalMachine) return &machine;
    return nullptr;
}

bool KeyExists(const Branch& branch, const std::string& subKey) {
    if (subKey.empty()) return true;  // the root itself
    // A key also exists when it has no section of its own but some section lies below it; for
    // example, the single section "a\b" makes "a" exist.
    for (const auto& section : branch.sections())
        if (platform::EqualsNoCase(section, subKey) || StartsWithNoCase(section, subKey + "\\"))
            return true;
    return false;
}

std::string StoreKeyOf(const std::string& valueName) {
    // The unnamed default value is stored under the key "@".
    return valueName.empty() ? kDefaultValueKey : valueName;
}

// "<type>:<data>"; a stored text without a type (a hand-written machine
// store) is a plain text value.
RawValue Decode(const std::string& stored) {
    RawValue raw;
    std::string data = stored;
    const auto colon = stored.find(':');
    // A type prefix counts only when it is one to four digits before the colon. So "4:258" has
    // type 4, while "C:\x" and "hello" stay plain text of type 1.
    if (colon != std::string::npos && colon > 0 && colon <= 4 &&
        std::all_of(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(colon),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        raw.type = std::stoi(stored.substr(0, colon));
        data = stored.substr(colon + 1);
    }
    if (raw.type == REG_SZ || raw.type == REG_EXPAND_SZ) {
        // Text gets its terminating NUL, as the system reports it; "hello" becomes six bytes.
        raw.data = data + '\0';
    } else if (raw.type == REG_BINARY || raw.type == REG_DWORD) {
        const std::int64_t n = std::strtoll(data.c_str(), nullptr, 10);
        // Data is cut to two bytes for binary and four for a number, low byte first. "4:258" gives
        // 02 01 00 00, and "3:258" gives 02 01.
        const int bytes = raw.type == REG_BINARY ? 2 : 4;
        for (int i = 0; i < bytes; ++i) raw.data.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    } else {
        // The data of any other type number is kept as raw text.
        raw.data = data;
    }
    return raw;
}

struct OpenedKey {
    RootKey root;
    std::string subKey;
};

std::map<KeyHandle, OpenedKey>& openKeys() {
    // Maps each handle to the root and sub-key it stands for. It is built on first use and lives
    // for the whole process.
    static std::map<KeyHandle, OpenedKey> keys;
    return keys;
}

KeyHandle Remember(RootKey root, const std::string& subKey) {
    // Handles start at 0x100 and only grow, so 0 always means "no key" and a closed handle is
    // never handed out again.
    static KeyHandle next = 0x100;
    const KeyHandle handle = next++;
    openKeys()[handle] = OpenedKey{root, subKey};
    return handle;
}

bool WantsWrite(std::uint32_t access) {
    // KEY_WRITE (0x20006) contains SET_VALUE and CREATE_SUB_KEY, so it counts as a write. KEY_READ
    // (0x20019) has none of the three bits, so it does not.
    return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x00010000 /* DELETE */)) != 0;
}

// Closes the key on every way out of a routine.
class KeyGuard {
public:
    explicit KeyGuard(KeyHandle key) : key_(key) {}
    ~KeyGuard() {
        // A 0 handle means the open failed, so there is nothing to forget.
        if (key_ != 0) openKeys().erase(key_);
    }
    KeyGuard(const KeyGuard&) = delete;
    KeyGuard& operator=(const KeyGuard&) = delete;

private:
    KeyHandle key_;
};

const OpenedKey& Opened(KeyHandle key) {
    const auto it = openKeys().find(key);
    // A handle that is unknown or already closed raises invalid argument.
    if (it == openKeys().end()) throw RuntimeError::InvalidArgument(kSource);
    return it->second;
}

// Runs body; the quiet form turns any error into the fallback result.
template <typename Result, typename Body>
Result Run(Form form, Result fallback, Body body) {
    // The raising form runs the body unguarded. The quiet form catches only RuntimeError, so
    // exceptions of any other type still pass through.
    if (form == Form::Raising) return body();
    try {
        return body();
    } catch (const RuntimeError&) {
        return fallback;
    }
}

template <typename Body>
void RunVoid(Form form, Body body) {
    // Wraps the void body as one that returns 0 and drops the result, so Run's catching applies to
    // it as well.
    Run(form, 0, [&] {
        body();
        return 0;
    });
}

std::int64_t ToNumber(const Value& value) {
    if (const auto* n = std::get_if<std::int32_t>(&value)) return *n;
    const std::string& text = std::get<std::string>(value);
    char* end = nullptr;
    // Base-10 digits with optional leading space and sign are read, and trailing text is ignored,
    // so "12abc" gives 12. A text in which no digit is read, such as "" or "abc", raises type
    // mismatch.
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str()) throw RuntimeError::TypeMismatch(kSource);
    return n;
}

std::string ToText(const Value& value) {
    if (const auto* n = std::get_if<std::int32_t>(&value)) return std::to_string(*n);
    return std::get<std::string>(value);
}

std::vector<std::string> SubKeysOf(const Branch& branch, const std::string& subKey) {
    std::vector<std::string> names;
    // An empty sub-key is the root, so every section is a candidate and its first level is the
    // child.
    const std::string prefix = subKey.empty() ? "" : subKey + "\\";
    for (const auto& section : branch.sections()) {
        if (!StartsWithNoCase(section, prefix) || section.size() == prefix.size()) continue;
        const std::string rest = section.substr(prefix.size());
        // Keeps only the first level below the key. With the sections "a\b", "a\b\c" and "a\d"
        // under "a", the children are "b" and "d".
        const std::string child = rest.substr(0, rest.find('\\'));
        if (child.empty()) continue;
        // Duplicates are found without regard to case, and the first spelling seen is kept.
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return platform::EqualsNoCase(n, child); });
        if (!known) names.push_back(child);
    }
    return names;
}

// Every level of the key path becomes a key of its own, so a parent stays
// when its last child is deleted.
bool CreateWithParents(const std::string& subKey) {
    const Branch& user = *BranchOf(RootKey::CurrentUser);
    // Works through each prefix that ends before a backslash and then the whole path: "a\b\c"
    // checks "a", then "a\b", then "a\b\c". The section list is read again at each level, so
    // levels made earlier in the loop are seen. Returning at npos happens before ++at can wrap.
    for (std::size_t at = 0;; ++at) {
        at = subKey.find('\\', at);
        const std::string level = subKey.substr(0, at);
        const auto sections = user.sections();
        const bool exists = std::any_of(sections.begin(), sections.end(),
                                        [&](const std::string& s) { return platform::EqualsNoCase(s, level); });
        if (!exists && !platform::userstore::EnsureSection(kUserBranch, level)) return false;
        if (at == std::string::npos) return true;
    }
}

}  // namespace

RootKey ParseRoot(const std::string& path, Form form) {
    // Quiet form: an unknown root gives RootKey::None.
    return Run(form, RootKey::None, [&] { return RequireRoot(path).key; });
}

std::string ParsePath(const std::string& path, int part, Form form) {
    return Run(form, std::string(), [&]() -> std::string {
        switch (part) {
            // This always gives the long spelling, so "hkcu\x\" yields "HKEY_CURRENT_USER".
            case 1: return RequireRoot(path).longName;
            case 2: return SubKey(path);
            case 3: return ValueName(path);
            case 4: return Computer(path);
            default: throw RuntimeError::InvalidArgument(kSource);
        }
    });
}

KeyHandle OpenKey(const std::string& path, std::uint32_t access, Form form) {
    return Run(form, KeyHandle{0}, [&] {
        // The root is checked before the computer, so a path with both a bad root and a computer
        // raises error 1.
        const std::string computer = Computer(path);
        const RootName& root = RequireRoot(path);
        // Another computer's registry is never reachable from here.
        if (!computer.empty()) throw Error(3, "Unable to connect to remote computer '\\\\" + computer + "'");
        const std::string subKey = SubKey(path);
        const Branch* branch = BranchOf(root.key);
        // Error 2 covers three cases: roots with no branch, missing keys, and write access on the
        // read-only machine store.
        if (branch == nullptr || !KeyExists(*branch, subKey) || (WantsWrite(access) && !branch->writable))
            throw Error(2, "Unable to open registry key '" + path + "'");
        // The handle must later go to CloseKey; until then it stays in the map.
        return Remember(root.key, subKey);
    });
}

KeyHandle OpenOrCreateKey(const std::string& path, std::uint32_t access, Form form) {
    return Run(form, KeyHandle{0}, [&] {
        // The computer part is not looked at, so the key is always made in this computer's stores.
        const RootName& root = RequireRoot(path);
        const std::string subKey = SubKey(path);
        const Branch* branch = BranchOf(root.key);
        const auto fail = [&] { return Error(5, "Unable to create registry key '" + path + "'"); };
        if (branch == nullptr) throw fail();
        if (!KeyExists(*branch, subKey)) {
            // A key that is missing is created only in the user store, together with every parent
            // level. In the machine store it fails with error 5.
            if (!branch->writable || !CreateWithParents(subKey)) throw fail();
        } else if (WantsWrite(access) && !branch->writable) {
            throw fail();
        }
        return Remember(root.key, subKey);
    });
}

std::int32_t CloseKey(KeyHandle key, Form form) {
    return Run(form, std::int32_t{6}, [&] {
        // The quiet fallback is also 6, so a quiet caller cannot tell an error from an unknown
        // handle.
        return openKeys().erase(key) == 1 ? std::int32_t{0} : std::int32_t{6};
    });
}

// Never raises: an unknown handle, a root with no branch or a missing value all give nullopt.
std::optional<RawValue> QueryValue(KeyHandle key, const std::string& valueName) {
    const auto it = openKeys().find(key);
    if (it == openKeys().end()) return std::nullopt;
    const Branch* branch = BranchOf(it->second.root);
    if (branch == nullptr) return std::nullopt;
    const auto stored = branch->read(it->second.subKey, StoreKeyOf(valueName));
    if (!stored) return std::nullopt;
    return Decode(*stored);
}

Value GetValue(const std::string& path, const Value& def, Form form) {
    return Run(form, def, [&]() -> Value {
        // OpenOrCreateKey is used, so reading under a missing HKCU key creates that key. A missing
        // HKLM key raises error 5, which gives def in the quiet form.
        const KeyHandle key = OpenOrCreateKey(path, KEY_QUERY_VALUE, Form::Raising);
        KeyGuard guard(key);
        const auto raw = QueryValue(key, ValueName(path));
        if (!raw) return def;
        if (raw->type == REG_SZ || raw->type == REG_EXPAND_SZ) {
            if (raw->data.empty()) return def;
            // The terminating NUL that Decode added is dropped.
            return raw->data.substr(0, raw->data.size() - 1);
        }
        if (raw->type == REG_BINARY || raw->type == REG_DWORD) {
            // Bytes are put together low byte first; with more than four bytes the value gives
            // def. Types other than 1 to 4 also give def.
            if (raw->data.size() > 4) return def;
            std::uint32_t n = 0;
            for (std::size_t i = 0; i < raw->data.size(); ++i)
                n |= static_cast<std::uint32_t>(static_cast<unsigned char>(raw->data[i])) << (8 * i);
            return static_cast<std::int32_t>(n);
        }
        return def;
    });
}

void SetValue(const std::string& path, const Value& value, int type, Form form) {
    RunVoid(form, [&] {
        // The type is checked before anything is opened, so a bad type leaves no key created.
        if (type < REG_SZ || type > REG_DWORD) throw RuntimeError::InvalidArgument(kSource);
        const KeyHandle key = OpenOrCreateKey(path, KEY_WRITE, Form::Raising);
        KeyGuard guard(key);
        std::string stored = std::to_string(type) + ":";
        if (type == REG_SZ || type == REG_EXPAND_SZ) stored += ToText(value);
        else if (type == REG_BINARY) stored += std::to_string(static_cast<std::uint16_t>(ToNumber(value)));
        else stored += std::to_string(static_cast<std::int32_t>(ToNumber(value)));
        const OpenedKey& opened = Opened(key);
        // Values are written only to the user store; any other root ends in error 8.
        if (opened.root != RootKey::CurrentUser ||
            !platform::userstore::Write(kUserBranch, opened.subKey, StoreKeyOf(ValueName(path)), stored))
            throw Error(8, "Unable to write registry value '" + path + "'");
    });
}

void CreateKey(const std::string& path, Form form) {
    RunVoid(form, [&] {
        // A trailing "\" is added so the last part becomes a key and not a value name: "HKCU\a\b"
        // creates "a\b".
        const std::string keyPath = !path.empty() && path.back() == '\\' ? path : path + "\\";
        KeyGuard guard(OpenOrCreateKey(keyPath, KEY_WRITE, Form::Raising));
    });
}

void DeleteEntry(const std::string& path, bool defaultValue, Form form) {
    RunVoid(form, [&] {
        const std::string valueName = ValueName(path);
        if (valueName.empty() && !defaultValue) {
            // Children come back as "name\", so path + child is each child key's path, and they
            // are deleted depth-first before this key. Their errors are swallowed, and the key
            // delete below then reports the outcome.
            for (const auto& child : EnumKey(path, kListKeys, Form::Quiet))
                DeleteEntry(path + child, false, Form::Quiet);
            const std::string subKey = SubKey(path);
            const auto fail = [&] { return Error(10, "Unable to delete registry key '" + path + "'"); };
            // The root itself is never deleted.
            if (subKey.empty()) throw fail();
            const std::string keyPath = path.substr(0, path.size() - 1);
            // "HKCU\a\b\" has the parent "HKCU\a\". For a top-level key the parent is the root
            // "HKCU\", which always opens.
            const std::string parent = keyPath.substr(0, keyPath.rfind('\\') + 1);
            // The parent is opened with write access, so a key of the machine store fails here
            // with error 10.
            const KeyHandle key = OpenKey(parent, KEY_WRITE, Form::Quiet);
            KeyGuard guard(key);
            if (key == 0 || Opened(key).root != RootKey::CurrentUser ||
                !platform::userstore::DeleteSection(kUserBranch, subKey))
                throw fail();
            return;
        }
        const auto fail = [&] {
            return defaultValue ? Error(11, "Unable to delete registry key default value '" + path + "(Default)'")
                                : Error(12, "Unable to delete registry value '" + path + "'");
        };
        // A path with a value name opens its containing key, because SubKey leaves out the last
        // part.
        const KeyHandle key = OpenKey(path, KEY_WRITE, Form::Quiet);
        KeyGuard guard(key);
        if (key == 0) throw fail();
        const OpenedKey& opened = Opened(key);
        const std::string storeKey = StoreKeyOf(valueName);
        // The value is read first, so deleting a missing value raises error 11 or 12.
        if (!platform::userstore::Read(kUserBranch, opened.subKey, storeKey) ||
            !platform::userstore::Delete(kUserBranch, opened.subKey, storeKey))
            throw fail();
    });
}

std::vector<std::string> EnumKey(const std::string& path, int flags, Form form) {
    return Run(form, std::vector<std::string>(), [&] {
        // Flags holding neither keys nor values get both, so 4 becomes 7 and 8 becomes 11.
        if ((flags & (kListKeys | kListValues)) == 0) flags |= kListKeys | kListValues;
        // A request for the default value without values, such as flags 5, raises invalid
        // argument.
        if (flags > 15 || ((flags & kListDefault) != 0 && (flags & kListValues) == 0))
            throw RuntimeError::InvalidArgument(kSource);
        const std::string keyPath = !path.empty() && path.back() == '\\' ? path : path + "\\";
        // As in GetValue, listing a missing HKCU key creates it.
        const KeyHandle key = OpenOrCreateKey(keyPath, KEY_READ, Form::Raising);
        KeyGuard guard(key);
        const OpenedKey& opened = Opened(key);
        const Branch* branch = BranchOf(opened.root);
        if (branch == nullptr) throw Error(9, "Unable to read information from registry key '" + keyPath + "'");

        std::vector<std::string> keys, values;
        if (flags & kListKeys)
            for (const auto& child : SubKeysOf(*branch, opened.subKey)) keys.push_back(child + "\\");
        if (flags & kListValues) {
            for (const auto& name : branch->keys(opened.subKey)) {
                // The stored "@" is listed as "" only when flag 4 is set.
                if (name == kDefaultValueKey) {
                    if (flags & kListDefault) values.push_back("");
                } else {
                    values.push_back(name);
                }
            }
        }
        if (flags & kListSorted) {
            // Keys and values are sorted separately by byte value, so "B" comes before "a". Keys
            // always come before values.
            std::sort(keys.begin(), keys.end());
            std::sort(values.begin(), values.end());
        }
        keys.insert(keys.end(), values.begin(), values.end());
        return keys;
    });
}

bool EntryExists(const std::string& path) {
    // Opens no handle, so nothing needs closing. A root with no branch or a bad root gives false,
    // as does a remote computer.
    try {
        if (!Computer(path).empty()) return false;
        const RootName& root = RequireRoot(path);
        const Branch* branch = BranchOf(root.key);
        if (branch == nullptr) return false;
        const std::string valueName = ValueName(path);
        if (valueName.empty()) {
            // "root\a\b\" names the key a\b itself.
            const std::string keyPath = path.substr(0, path.size() - 1);
            // "HKCU\" strips to "HKCU", whose length 4 is not past RootEnd 4, so the root counts
            // as present. "HKCU\a\" instead tests the key "a".
            return keyPath.size() <= RootEnd(path) ? true : KeyExists(*branch, SubKey(path));
        }
        return KeyExists(*branch, SubKey(path)) &&
               branch->read(SubKey(path), StoreKeyOf(valueName)).has_value();
    } catch (const RuntimeError&) {
        return false;
    }
}

}  // namespace modRegistry
