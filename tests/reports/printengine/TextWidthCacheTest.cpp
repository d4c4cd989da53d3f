// The widths kept per font: texts a report keeps using stay known however
// many one-off texts (new numbers) pass, and memory stays within two
// generations.
#include "reports/printengine/TextWidthCache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextWidthCache, FindsWhatWasAddedAndNothingElse) {
    TextWidthCache cache(4);
    cache.Add("SMITH JOHN", 1230);
    cache.Add("", 0);
    EXPECT_EQ(cache.Find("SMITH JOHN"), 1230);
    EXPECT_EQ(cache.Find(""), 0);
    EXPECT_EQ(cache.Find("SMITH"), std::nullopt);
}

TEST(TextWidthCache, TextsInUseOutliveOneOffTextsWithinTwoGenerations) {
    constexpr std::size_t kGeneration = 8;
    TextWidthCache cache(kGeneration);
    cache.Add("1", 100);
    cache.Add("12:10am", 700);
    for (int n = 0; n < 1000; ++n) {
        cache.Add("(555) 200-" + std::to_string(1000 + n), 2000 + n);
        // Used now and then, as a column's repeated texts are.
        if (n % 5 == 0) {
            EXPECT_EQ(cache.Find("1"), 100) << n;
            EXPECT_EQ(cache.Find("12:10am"), 700) << n;
        }
        EXPECT_LE(cache.size(), 2 * kGeneration);
    }
    EXPECT_EQ(cache.Find("(555) 200-1999"), 2999);
    EXPECT_EQ(cache.Find("(555) 200-1000"), std::nullopt);
}

}  // namespace
