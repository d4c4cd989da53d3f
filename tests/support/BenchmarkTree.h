#pragma once
// A benchmark program's own temporary tree, as the test main gives every
// test: the data folder, the settings stores and the message-box log point
// into it, so a run touches none of the user's files.
#include <string>

namespace qvbench {

// Makes the tree (named after prefix, under /tmp) and points the
// environment into it; its path, empty when it could not be made.
std::string UsePrivateTree(const std::string& prefix);

}  // namespace qvbench
