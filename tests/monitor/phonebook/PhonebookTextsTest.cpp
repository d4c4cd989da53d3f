// The small text rules of contacts made from calls: the name split, the
// capitalised words, and the kinds of phone stored for a contact.
#include "monitor/phonebook/CallerNameSplit.h"
#include "monitor/phonebook/PhoneIcons.h"
#include "monitor/phonebook/TextMatch.h"

#include <gtest/gtest.h>

namespace phonebook {
namespace {

// Both rules drop surrounding and doubled blanks. AtSecondBlankOfThree splits at the second blank
// when there is one ("Mary Ann" / "van Dyke") and at the first otherwise; AtFirstBlank always
// splits at the first. A single word goes wholly to last, with first a lone blank, and a
// one-letter or empty name leaves last empty too.
TEST(CallerNameSplit, TheTwoRules) {
    const struct {
        const char* name;
        const char* firstA;
        const char* lastA;
        const char* firstB;
        const char* lastB;
    } cases[] = {
        {"John Q Public", "John Q", "Public", "John", "Q Public"},
        {"John Public", "John", "Public", "John", "Public"},
        {"  John  Public ", "John", "Public", "John", "Public"},
        {"Mary Ann van Dyke", "Mary Ann", "van Dyke", "Mary", "Ann van Dyke"},
        {"SPRINGFIELD", " ", "SPRINGFIELD", " ", "SPRINGFIELD"},
        {"X", " ", "", " ", ""},
        {"", " ", "", " ", ""},
    };
    for (const auto& c : cases) {
        const CallerNameParts a = SplitCallerName(c.name, NameSplit::AtSecondBlankOfThree);
        const CallerNameParts b = SplitCallerName(c.name, NameSplit::AtFirstBlank);
        EXPECT_EQ(a.first, c.firstA) << c.name;
        EXPECT_EQ(a.last, c.lastA) << c.name;
        EXPECT_EQ(b.first, c.firstB) << c.name;
        EXPECT_EQ(b.last, c.lastB) << c.name;
    }
}

// ProperCase raises the first letter of each word and lowers the rest, treating an apostrophe or
// hyphen as inside the word ("o'BRIEN" becomes "O'brien", "mary-ANN" becomes "Mary-ann"), and
// keeps leading and trailing blanks. The next lines hold it to the same rule for bytes above 127.
// EqualsNoCase ignores case only, so different spellings stay unequal.
TEST(TextMatch, ProperCaseAndCaseBlindEquality) {
    EXPECT_EQ(ProperCase("JOHN o'BRIEN"), "John O'brien");
    EXPECT_EQ(ProperCase("  mary-ANN  "), "  Mary-ann  ");
    EXPECT_EQ(ProperCase("\xC9LODIE \xFF"), "\xC9lodie \x9F");  // Élodie, ÿ to Ÿ
    EXPECT_EQ(ProperCase("\xC9LODIE"), "\xC9lodie");
    EXPECT_TRUE(EqualsNoCase("M\xDCLLER, Anna", "m\xFCller, ANNA"));
    EXPECT_FALSE(EqualsNoCase("Muller", "Mueller"));
}

// The field is read as one digit a phone: the first gives the second phone's kind, the second
// digit the third's, with 1 Cell, 2 Fax and 3 Pager. An empty field, another digit or a non-digit
// leaves Telephone, and a three-character field such as "123" gives Telephone for both.
// EncodePhoneIcon writes a pair back as those two digits.
TEST(PhoneIcons, CodesOfTheField) {
    const struct {
        const char* field;
        PhoneKind second, third;
    } cases[] = {
        {"", PhoneKind::Telephone, PhoneKind::Telephone}, {"1", PhoneKind::Cell, PhoneKind::Telephone},
        {"23", PhoneKind::Fax, PhoneKind::Pager},          {"9", PhoneKind::Telephone, PhoneKind::Telephone},
        {"3x", PhoneKind::Pager, PhoneKind::Telephone},    {"123", PhoneKind::Telephone, PhoneKind::Telephone},
    };
    for (const auto& c : cases) {
        const PhoneIconCodes codes = DecodePhoneIcon(c.field);
        EXPECT_EQ(codes.second, c.second) << c.field;
        EXPECT_EQ(codes.third, c.third) << c.field;
    }
    EXPECT_EQ(EncodePhoneIcon({PhoneKind::Pager, PhoneKind::Cell}), "31");
}

}  // namespace
}  // namespace phonebook
