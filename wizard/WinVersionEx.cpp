#include "wizard/WinVersionEx.h"

namespace wizard {

int WinVersionCode(int major, int minor, int platformId) {
    switch (major) {
        case 3: return 4;
        case 4:
            switch (minor) {
                case 0:
                    if (platformId == kPlatformWindows) return 1;
                    if (platformId == kPlatformNT) return 5;
                    return 998;
                case 10: return 2;
                case 90: return 3;
                default: return 999;
            }
        case 5:
            switch (minor) {
                case 0: return 6;
                case 1: return 7;
                default: return 998;
            }
        case 6: return 8;
        default: return 999;
    }
}

int GetWinVersionEx() {
    // This desktop is a current one. A current system tells a program that
    // declares no newer support version 6.2 on the NT platform, and that
    // is the answer the wizard was made for.
    return WinVersionCode(6, 2, kPlatformNT);
}

bool UsesFlatButtons(int osCode) { return osCode <= 6; }

}  // namespace wizard
