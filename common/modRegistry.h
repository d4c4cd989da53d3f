#pragma once
// Registry access by one text path per call:
//   ["\\" computer "\"] root "\" sub-key path "\" value name
// The root is a short or long name in any case (HKCR/HKEY_CLASSES_ROOT,
// HKCU/HKEY_CURRENT_USER, HKLM/HKEY_LOCAL_MACHINE, HKUS/HKEY_USERS,
// HKPD/HKEY_PERFORMANCE_DATA, HKCC/HKEY_CURRENT_CONFIG, HKDD/HKEY_DYN_DATA).
// A path that ends with "\" names a key (or its unnamed default value).
//
// Here HKEY_CURRENT_USER lives in the per-user store (application title
// "HKEY_CURRENT_USER", one section per key path) and HKEY_LOCAL_MACHINE in a
// read-only machine store ($QUORVANE_MACHINE_STORE, else
// /etc/quorvane/machine-registry.ini); the other roots hold nothing, and
// another computer's registry is never reachable.
//
// Errors are RuntimeError with number 0x80040000 + n and the texts below
// (path = the caller's whole path):
//   1 "Invalid root in registry key '" path "'"
//   2 "Unable to open registry key '" path "'"
//   3 "Unable to connect to remote computer '\\" computer "'"
//   4 "Unable to open remote registry key '" path "'"
//   5 "Unable to create registry key '" path "'"
//   8 "Unable to write registry value '" path "'"
//   9 "Unable to read information from registry key '" path "'"
//  10 "Unable to delete registry key '" path "'"
//  11 "Unable to delete registry key default value '" path "(Default)'"
//  12 "Unable to delete registry value '" path "'"
// A wrong part number, wrong list flags or an unsupported type to write
// raise RuntimeError 5 (invalid argument).
//
// Quiet form (the monitor, the default): errors are swallowed and the
// routine gives its empty result. Raising form (the report program's
// ParsePath, OpenKey and CloseKey; every routine offers it): the error
// reaches the caller. In both forms a failing routine
// leaves no key open.
#include "common/RuntimeError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace modRegistry {

enum class RootKey : std::uint32_t {
    None = 0,
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
    PerformanceData = 0x80000004u,
    CurrentConfig = 0x80000005u,
    DynData = 0x80000006u,
};

enum class Form { Quiet, Raising };

inline constexpr int REG_SZ = 1;
inline constexpr int REG_EXPAND_SZ = 2;
inline constexpr int REG_BINARY = 3;
inline constexpr int REG_DWORD = 4;

inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_READ = 0x20019;
inline constexpr std::uint32_t KEY_WRITE = 0x20006;

inline constexpr std::int64_t kErrorBase = 0x80040000;

// EnumKey flags.
inline constexpr int kListKeys = 1;
inline constexpr int kListValues = 2;
inline constexpr int kListDefault = 4;
inline constexpr int kListSorted = 8;

using KeyHandle = std::int64_t;  // 0: no key
using Value = std::variant<std::string, std::int32_t>;

// What one stored value holds, as the system reports it: its type and its
// data bytes (text with its terminating NUL, numbers little-endian).
struct RawValue {
    int type = REG_SZ;
    std::string data;
};

// The path's root (its first part): the predefined root key; error 1 (RootKey::None in the
// quiet form) when the name is not a root.
RootKey ParseRoot(const std::string& path, Form form = Form::Quiet);
// part 1: the root's long name ("HKEY_LOCAL_MACHINE"; error 1 as above);
// 2: the sub-key path; 3: the value name; 4: the computer name ("" when
// none). Any other part raises error 5 ("" in the quiet form).
std::string ParsePath(const std::string& path, int part, Form form = Form::Quiet);

// Opens the key of the path's computer, root and sub-key; 0 on failure
// (errors 1, 2, 3, 4).
KeyHandle OpenKey(const std::string& path, std::uint32_t access, Form form = Form::Quiet);
// Opens the key, creating it when missing (always on this computer); 0 on
// failure (error 5).
KeyHandle OpenOrCreateKey(const std::string& path, std::uint32_t access, Form form = Form::Quiet);
// 0 on success, 6 (invalid handle) for a key that is not open.
std::int32_t CloseKey(KeyHandle key, Form form = Form::Quiet);
// The type and data of one value of an open key; nullopt when it has none
// of that name ("" is the unnamed default value).
std::optional<RawValue> QueryValue(KeyHandle key, const std::string& valueName);

// The value (text for types 1 and 2, number for 3 and 4), or def.
Value GetValue(const std::string& path, const Value& def, Form form = Form::Quiet);
// Writes the value as type 1 to 4, creating the key when missing.
void SetValue(const std::string& path, const Value& value, int type, Form form = Form::Quiet);
// Creates the key the whole path names.
void CreateKey(const std::string& path, Form form = Form::Quiet);
// A path ending with "\" (and defaultValue false) deletes the key with all
// its sub-keys; otherwise deletes one value ("" name: the default value).
void DeleteEntry(const std::string& path, bool defaultValue, Form form = Form::Quiet);
// Sub-key names (each followed by "\") then value names, as the flags ask
// (1 keys, 2 values, 4 with the default value, 8 sorted by exact character
// codes; 0 means 1 + 2). Empty when the key holds none of them (the
// system's "number 0").
std::vector<std::string> EnumKey(const std::string& path, int flags, Form form = Form::Quiet);
// True when the key or value can be read.
bool EntryExists(const std::string& path);

}  // namespace modRegistry
