#pragma once
// The office's share of the LAN server's data folder, as an administrator
// set it up (Samba or NFS): the network name the server's folder is shared
// under, and the folder where a client PC mounts that share. The settings
// file names them ([Network] SharedAs, ShareMount); where it does not, the
// environment may ($QUORVANE_SHARED_AS, $QUORVANE_SHARE_MOUNT).
#include <string>

namespace platform::share {

// The data folder's network name ("\\server\share"): configured when not
// empty, else $QUORVANE_SHARED_AS, else "" (the folder is not shared).
std::string SharedAs(const std::string& configured);
// Where this PC mounts the server's share: configured when not empty, else
// $QUORVANE_SHARE_MOUNT, else "" (no share is mounted).
std::string MountFolder(const std::string& configured);

}  // namespace platform::share
