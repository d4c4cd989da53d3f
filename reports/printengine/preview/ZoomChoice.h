#pragma once
// The preview's zoom list and the arithmetic of its fit entries. All sizes
// in twips; whole numbers round halves to even.
#include <cstdint>
#include <string>
#include <vector>

namespace ZoomChoice {

inline constexpr int kFullPage = 9;
inline constexpr int kPageWidth = 10;
inline constexpr double kSmallest = 0.1;

const std::vector<std::string>& Entries();

// The entry a document's ZoomPercent selects first: -1 "Full Page", -2
// "Page Width", another negative value none (-1), a listed percentage its
// entry, any other value "100%".
int FirstEntry(std::int16_t zoomPercent);

struct Window {
    double innerWidth = 0, innerHeight = 0;
    double panelHeight = 0;
    double hScrollHeight = 0, vScrollWidth = 0;
    bool hScrollShown = false, vScrollShown = false;
};

struct Page {
    double widthTwips = 0, heightTwips = 0;
};

// The zoom of an entry, never below 0.1.
double ZoomOf(int entry, const Window& window, const Page& page);

}  // namespace ZoomChoice
