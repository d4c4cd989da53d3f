#pragma once
// The server's files under their network name, and that name on a client.
// The server's data folder is shared by an administrator (Samba or NFS)
// under a network name ("\\server\share"), and each client mounts that
// share in a folder of its own; the server then tells its clients where its
// phonebook lies as "\\server\share\contacts.dat", and a client finds the
// file in its mount. Only the part after the share name is the client's
// business: it names a file inside the mount, never one outside it.
#include <optional>
#include <string>

namespace lan {

// localPath as the network names it: sharedAs (the data folder's network
// name, "\\server\share") + "\" + its path inside dataFolder, "\"-separated.
// localPath itself when the data folder is not shared (sharedAs empty or
// not "\\"-prefixed) or localPath lies outside it.
std::string NetworkPathOf(const std::string& localPath, const std::string& dataFolder, const std::string& sharedAs);

// The local file a network path "\\host\share\part\...\name" names on this
// PC: mount + "/part/.../name", each part found case-blind. Nothing, with
// why said, when no mount is set, the path does not have that form, a part
// is empty, "." or "..", holds "/" or a NUL, or the last part is not
// expectedName (letter case ignored).
std::optional<std::string> MountedPath(const std::string& networkPath, const std::string& mount,
                                       const std::string& expectedName, std::string& why);

}  // namespace lan
