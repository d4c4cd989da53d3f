/*
 * Maps the machine's product name to an OS class. GetWinClass reads the name through ReadValue,
 * which opens the key, fetches and converts one value, and closes the key before every return and
 * throw after it is opened. ClassOfProductName then matches the name against an ordered table.
 */
#include "reports/generator/WinClass.h"

#include "common/modRegistry.h"

#include <cstring>

namespace WinClass {

namespace {

constexpr const char* kProductName =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProductName";

constexpr std::int64_t kNoCache = 0x80040006;  // OLE_E_NOCACHE
constexpr std::int64_t kBlank = 0x80040007;    // OLE_E_BLANK

struct Rule {
    const char* piece;
    std::int32_t osClass;
};
// Order counts: the first piece found anywhere in the name decides, so "Windows XP Professional"
// gives 5.
constexpr Rule kRules[] = {
    {"98", 4},          {"2000", 5},        {"Server 2003", 5}, {"XP", 5},
    {"Vista", 6},       {"Server 2008", 6}, {"Windows 7", 6},   {"Windows 8", 6},
    {"Server 2012", 6}, {"Windows 10", 10}, {"Server 2016", 10}, {"Windows Server Technical", 10},
};

}  // namespace

std::int32_t ClassOfProductName(const std::string& productName) {
    for (const Rule& rule : kRules)
        if (productName.find(rule.piece) != std::string::npos) return rule.osClass;
    return 998;
}

std::variant<std::string, std::int32_t> ReadValue(const std::string& path) {
    const modRegistry::KeyHandle key =
        modRegistry::OpenKey(path, modRegistry::KEY_QUERY_VALUE, modRegistry::Form::Raising);
    const std::string name = modRegistry::ParsePath(path, 3, modRegistry::Form::Raising);
    // An empty result means the value could not be queried; the key is closed before this throw,
    // as on every later path.
    const auto value = modRegistry::QueryValue(key, name);
    if (!value) {
        modRegistry::CloseKey(key);
        throw RuntimeError(kNoCache, "modRegistry", "Unable to read registry value '" + path + "'");
    }
    std::variant<std::string, std::int32_t> result;
    switch (value->type) {
        case modRegistry::REG_SZ:
        case modRegistry::REG_EXPAND_SZ:
            // The last byte is dropped, so a stored terminator is not part of the text; empty data
            // gives "".
            result = value->data.empty() ? std::string() : value->data.substr(0, value->data.size() - 1);
            break;
        case modRegistry::REG_BINARY:
        case modRegistry::REG_DWORD: {
            // At most four bytes are read, lowest first: bytes 01 02 give 513, and no bytes give
            // 0.
            if (value->data.size() > 4) {
                modRegistry::CloseKey(key);
                throw RuntimeError(kNoCache, "modRegistry", "Unable to read registry value '" + path + "'");
            }
            std::uint32_t number = 0;
            for (std::size_t i = 0; i < value->data.size(); ++i)
                number |= std::uint32_t{static_cast<unsigned char>(value->data[i])} << (8 * i);
            result = static_cast<std::int32_t>(number);
            break;
        }
        default:
            modRegistry::CloseKey(key);
            throw RuntimeError(kBlank, "modRegistry",
                               "Unsupported data type in registry value '" + path + "'");
    }
    modRegistry::CloseKey(key);
    return result;
}

std::int32_t GetWinClass() {
    if (!modRegistry::EntryExists(kProductName)) return 10;
    const auto value = ReadValue(kProductName);
    const auto* name = std::get_if<std::string>(&value);
    // A value stored as a number has no name to match, so "" is matched instead, which gives 998.
    return ClassOfProductName(name != nullptr ? *name : std::string());
}

}  // namespace WinClass
