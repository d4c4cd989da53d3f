#pragma once
// The OS code the wizard decides by: flat buttons up to code 6, the settings
// file under the all-users data root from code 6 on. Codes 998 and 999
// stand for versions the table does not name and count as newer than all.
namespace wizard {

// Platform ids as the version query reports them.
inline constexpr int kPlatformWindows = 1;
inline constexpr int kPlatformNT = 2;

// The code of a reported version.
int WinVersionCode(int major, int minor, int platformId);
// The code of the system we run on.
int GetWinVersionEx();

// Up to code 6 the buttons get the flat style.
bool UsesFlatButtons(int osCode);

}  // namespace wizard
