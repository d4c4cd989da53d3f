// The order of names as a user reads them: accented letters beside their
// base letter, case and accents deciding only between names otherwise
// alike, apostrophes and hyphens ignored until then.
#include "monitor/phonebook/NameOrder.h"
#include "platform/AnsiText.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace phonebook {
namespace {

// The names as the phonebook file holds them: Windows-1252.
std::vector<std::string> Ansi(const std::vector<const char*>& utf8) {
    std::vector<std::string> names;
    for (const char* name : utf8) names.push_back(platform::ToAnsi(QString::fromUtf8(name)));
    return names;
}

std::vector<std::string> SortedByKey(std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return NameSortKey(a) < NameSortKey(b); });
    return names;
}

TEST(NameOrder, NamesSortAsAUserReadsThem) {
    // Each name after the one above it.
    const std::vector<std::string> ordered = Ansi({
        "3M, Reception",  // digits before letters
        "Abbott, Al",
        "adams, Zoe",  // case decides only between names otherwise alike
        "Adams, Zoe",
        "Æbeltoft, Jens",  // Æ as "ae"
        "Anders, Bo",
        "Ängström, Lena",
        "Çelik, Ayse",
        "Eastwood, Clint",
        "Émile, Jean",
        "Müller, Hans",
        "Mullins, Kate",
        "Oakley, Ann",
        "Öberg, Lars",
        "Obrien, Pat",
        "O'Brien, Pat",  // the apostrophe weighs nothing until then
        "O’Brien, Pat",
        "Ødegård, Émile",
        "Ødegård, Zoë",
        "Olsen, Kari",
        "Smith, John",  // the comma before any letter
        "Smithers, Al",
        "Smith-Jones, Amy",
        "Straße, Eva",  // ß as "ss"
        "Strasser, Max",
        "Zimmer, Paul",
        "Zoë, Anna",
    });
    std::vector<std::string> shuffled = ordered;
    std::mt19937 random(48);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        EXPECT_EQ(SortedByKey(shuffled), ordered) << "round " << round;
    }
}

TEST(NameOrder, EveryByteHasAPlaceAndOnlyTheSameNameHasTheSameKey) {
    std::vector<std::string> names;
    for (int c = 0; c < 256; ++c) names.push_back("A" + std::string(1, static_cast<char>(c)));
    std::vector<std::string> keys;
    for (const std::string& name : names) keys.push_back(NameSortKey(name));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    // A name sorts before any longer name that begins with it.
    EXPECT_LT(NameSortKey("Smith"), NameSortKey("Smith\x01"));
    EXPECT_LT(NameSortKey(""), NameSortKey("\x01"));
}

}  // namespace
}  // namespace phonebook
