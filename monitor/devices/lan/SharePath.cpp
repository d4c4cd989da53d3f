/*
 * Translates a local file under the shared data folder into its "\\host\share\..." name, and maps
 * such a name back to a file under this PC's mount. NetworkPathOf trims trailing separators from
 * both roots and returns localPath unchanged whenever the file cannot be placed inside the shared
 * folder. MountedPath checks the network path part by part, joins the parts after host and share
 * with "/", and hands them with the mount to a case-blind lookup; each refusal fills why.
 */
#include "monitor/devices/lan/SharePath.h"

#include "monitor/devices/RecordFields.h"
#include "platform/Folders.h"

#include <strings.h>

#include <vector>

namespace lan {
namespace {

std::vector<std::string> SplitAtBackslashes(const std::string& text) {
    std::vector<std::string_view> parts;
    devices::SplitFields(text, '\\', parts);
    // The views point into text, so they are copied into strings before they are returned.
    return {parts.begin(), parts.end()};
}

bool IsPlainPart(const std::string& part) {
    // A NUL is refused because c_str and the later lookup would cut the part short there.
    return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos &&
           part.find('\0') == std::string::npos;
}

}  // namespace

std::string NetworkPathOf(const std::string& localPath, const std::string& dataFolder, const std::string& sharedAs) {
    std::string root = sharedAs;
    while (root.size() > 2 && root.back() == '\\') root.pop_back();
    std::string folder = dataFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (root.rfind("\\\\", 0) != 0 || root.size() <= 2 || folder.empty()) return localPath;
    // localPath must be folder, then "/", then at least one character: "/data/a/b" under "/data"
    // gives "\\srv\data\a\b", while "/database/x" fails at the "/" check.
    if (localPath.size() <= folder.size() + 1 || localPath.compare(0, folder.size(), folder) != 0 ||
        localPath[folder.size()] != '/')
        return localPath;
    std::string inside = localPath.substr(folder.size() + 1);
    for (char& c : inside)
        if (c == '/') c = '\\';
    return root + "\\" + inside;
}

std::optional<std::string> MountedPath(const std::string& networkPath, const std::string& mount,
                                       const std::string& expectedName, std::string& why) {
    if (mount.empty()) {
        why = "no share mount is set on this PC";
        return std::nullopt;
    }
    if (networkPath.rfind("\\\\", 0) != 0) {
        why = "it is no network path";
        return std::nullopt;
    }
    // "\\host\share\a\contacts.dat" splits into host, share, a and contacts.dat; inside becomes
    // "a/contacts.dat".
    const std::vector<std::string> parts = SplitAtBackslashes(networkPath.substr(2));
    // host, share, then at least the file's own name
    if (parts.size() < 3 || parts[0].empty() || parts[1].empty()) {
        why = "it names no file in a share";
        return std::nullopt;
    }
    std::string inside;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        if (!IsPlainPart(parts[i])) {
            why = "a part of it is empty, \".\" or \"..\", or holds \"/\"";
            return std::nullopt;
        }
        inside += (inside.empty() ? "" : "/") + parts[i];
    }
    // Only the last part is compared to expectedName; the folder parts before it may be anything
    // plain.
    if (::strcasecmp(parts.back().c_str(), expectedName.c_str()) != 0) {
        why = "it does not name " + expectedName;
        return std::nullopt;
    }
    return platform::folders::ResolveCaseBlind(mount, inside);
}

}  // namespace lan
