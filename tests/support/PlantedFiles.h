#pragma once
// Another user of the group-shared data folder, as the tests play one: the
// folder made 2775 for a test group, and links that user plants in it.
// Only root can act as another user; SkipReason says why a test cannot.
#include <string>
#include <sys/types.h>

namespace qvtest {

inline constexpr uid_t kOtherUser = 47103;
inline constexpr gid_t kOfficeGroup = 47100;

// Empty when this process can act as another user; else why not.
std::string SecondUserSkipReason();
// Makes folder root:kOfficeGroup 2775, as the install step makes the data folder.
bool ShareWithOfficeGroup(const std::string& folder);
// A symbolic link at path to target, owned by uid (as if that user made it).
bool PlantLinkAs(uid_t uid, const std::string& target, const std::string& path);

}  // namespace qvtest
