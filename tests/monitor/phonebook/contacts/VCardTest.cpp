// vCard files as programs write them: the three versions, folded lines,
// quoted-printable values, character sets, the forms of TYPE; what the
// monitor takes of a card; and cards written and rewritten.
#include "common/Utf8Text.h"
#include "monitor/phonebook/contacts/Contact.h"
#include "monitor/phonebook/contacts/VCard.h"
#include "monitor/phonebook/contacts/VCardWriter.h"
#include "tests/support/TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace contacts {
namespace {

using ::testing::ElementsAre;

// Reads the named file from the office contacts fixture and parses it. Each file's bytes are
// stored in a function-level static map under the file's name, so the parsed cards can still point
// into them after the function returns.
std::vector<VCard> Fixture(const std::string& name) {
    static std::map<std::string, std::string> kept;  // the views point into the bytes
    kept[name] = qvtest::DataFile("contacts/office/" + name);
    return ParseVCards(kept[name]);
}

// Expects exactly one card and records a non-fatal failure otherwise. When there are no cards it
// returns an empty Contact, so the test goes on instead of calling front() on an empty vector.
// When there are several, only the first is used.
Contact Only(const std::string& name) {
    const auto cards = Fixture(name);
    EXPECT_EQ(cards.size(), 1u) << name;
    return cards.empty() ? Contact{} : ContactOf(cards.front());
}

// Collects each number's digits in the order the card lists them, for comparison with ElementsAre.
std::vector<std::string> Digits(const Contact& c) {
    std::vector<std::string> d;
    for (const ContactNumber& n : c.numbers) d.push_back(n.digits);
    return d;
}

// Reports only the first field of each number, so a number marked Business and Primary shows as
// Business. It relies on every number having at least one field.
std::vector<PhoneField> Kinds(const Contact& c) {
    std::vector<PhoneField> k;
    for (const ContactNumber& n : c.numbers) k.push_back(n.fields.front());
    return k;
}

// The parsed name stays UTF-8, with ö as the two octets C3 B6. CallerName passed through
// Utf8ToAnsi gives the single byte F6 that the lookup in the Outlook test expects.
TEST(VCardTest, AVersion30CardWithFoldedLinesAndSeveralNumbers) {
    const Contact anna = Only("anna-berg.vcf");
    EXPECT_EQ(anna.fullName, "Anna Bergstr\xC3\xB6m");
    EXPECT_EQ(utf8text::Utf8ToAnsi(CallerName(anna)), "Anna Bergstr\xF6m");
    EXPECT_EQ(anna.company, "Nordvik Shipping");
    // The four numbers come in card order, and only the second keeps a leading 1.
    EXPECT_THAT(Digits(anna), ElementsAre("5552013344", "15552019988", "5552017070", "5552011212"));
    // The kinds line up one to one with the digits above, so the fax number is the third.
    EXPECT_THAT(Kinds(anna), ElementsAre(PhoneField::Business, PhoneField::Mobile, PhoneField::HomeFax,
                                         PhoneField::Home));
    // The preferred address is the mailing one, not the first home one.
    EXPECT_EQ(anna.mailing.street, "12 Harbour Road");
    // The street and the town line are joined with CRLF, which is the same text the Outlook lookup
    // puts in the caller's address.
    EXPECT_EQ(CallerAddress(anna.mailing), "12 Harbour Road\r\nPortsmouth NH");
    // The fold fell inside "invoices"; escapes are undone after unfolding.
    EXPECT_EQ(anna.notes, "Prefers calls before noon. Ships to Oslo, Bergen and Troms\xC3\xB8; invoices by e-mail.\n"
                          "Second line of the note.");
}

// One file holding two cards: the first is version 4.0 and the second has no full name.
TEST(VCardTest, AVersion40FileOfTwoCardsWithQuotedTypesPrefAndTelAddresses) {
    const auto cards = Fixture("several.vcf");
    ASSERT_EQ(cards.size(), 2u);
    const Contact carlos = ContactOf(cards[0]);
    EXPECT_EQ(cards[0].version, "4.0");
    // Numbers written as tel: URIs lose the scheme, the punctuation and the ;ext= part. For
    // example, "tel:+1-555-330-4000;ext=12" gives 15553304000.
    EXPECT_THAT(Digits(carlos), ElementsAre("15553304000", "15553305000", "5553306000"));
    // TYPE="work,voice" with PREF=1: the business number and the primary one.
    EXPECT_THAT(carlos.numbers[0].fields, ElementsAre(PhoneField::Business, PhoneField::Primary));
    // The third number comes from a TEL line grouped as item1 with TYPE=pager.
    EXPECT_EQ(carlos.numbers[2].fields.front(), PhoneField::Pager);
    // Parameters are kept as lists of raw values, so VALUE=uri can still be seen after the number
    // has been reduced to digits.
    EXPECT_EQ(cards[0].First("TEL")->params.at("VALUE").front(), "uri");
    // Properties are stored in file order, and a group prefix such as "item1." is kept apart from
    // the property name.
    EXPECT_EQ(cards[0].properties[5].group, "item1");
    // The escaped comma in the ADR street component is unescaped once the value is split on its
    // semicolons.
    EXPECT_EQ(carlos.mailing.street, "77 Quay Street, Flat 2");
    // The continuation lines of this note start with a tab. Unfolding removes the CRLF together
    // with that tab, so the words join back up with no gap.
    EXPECT_EQ(carlos.notes, "A note written by a 4.0 program that folds its lines at seventy-five octets with a tab.");
    // No full name: named by the company.
    const Contact acme = ContactOf(cards[1]);
    // With no FN, CallerName falls back to the company.
    EXPECT_EQ(CallerName(acme), "Acme Plumbing");
}

// A version 2.1 card whose text is in a single-byte character set is decoded into UTF-8. The
// checks convert back with Utf8ToAnsi so they can compare against single-byte literals.
TEST(VCardTest, AVersion21CardWithQuotedPrintableSoftBreaksAndLatin1) {
    const Contact muller = Only("legacy-21.vcf");
    EXPECT_EQ(utf8text::Utf8ToAnsi(muller.fullName), "J\xFCrgen M\xFCller");
    EXPECT_EQ(utf8text::Utf8ToAnsi(muller.family), "M\xFCller");
    // Both of this card's numbers get their kinds from the 2.1 parameter form.
    EXPECT_THAT(Kinds(muller), ElementsAre(PhoneField::Business, PhoneField::Car));
    // Quoted-printable decoding keeps the CRLF line break as written. A 3.0 escape, by contrast,
    // comes back as LF.
    EXPECT_EQ(muller.notes, "First line\r\nSecond line");
}

TEST(VCardTest, NamesFallBackFromFullNameToCompanyToFileAs) {
    // The expected text has two spaces, so the file-as fallback is compared exactly, with no
    // trimming or collapsing of spaces.
    EXPECT_EQ(CallerName(Only("file-as.vcf")), "Doe  Jane");
    Contact none;
    // A contact with no names at all yields the empty string rather than any placeholder.
    EXPECT_EQ(CallerName(none), "");
    // Without FN the full name is made of the name's parts.
    const auto cards = ParseVCards("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lind;Eva;Maria;Dr.;\r\nEND:VCARD\r\n");
    // N's components are family, given, additional, prefix and suffix. They are joined as prefix,
    // given, additional and family, and the empty suffix adds nothing: "Dr." "Eva" "Maria" "Lind".
    EXPECT_EQ(ContactOf(cards.at(0)).fullName, "Dr. Eva Maria Lind");
}

TEST(VCardTest, TypesInEveryFormAndTheNumbersDigits) {
    // The lines end with LF alone, which the parser accepts just like CRLF.
    const auto cards = ParseVCards(
        "BEGIN:VCARD\nVERSION:3.0\n"
        "TEL;TYPE=work;TYPE=fax:1\nTEL;WORK;FAX:2\nTEL;type=\"HOME,voice\":3\nTEL;TYPE=x-evolution-callback:4\n"
        "TEL:5\nTEL;TYPE=work:6\nTEL;TYPE=work:7\nTEL;TYPE=iphone:8\nTEL;PREF:9\nEND:VCARD\n");
    ASSERT_EQ(cards.size(), 1u);
    const Contact c = ContactOf(cards[0]);
    // TYPE=work;TYPE=fax and the bare WORK;FAX both give BusinessFax, and quoted "HOME,voice"
    // gives Home. The callback type gives Callback, no type gives Other, and the two work numbers
    // become Business and then Business2. The iphone type counts as Mobile, and PREF on its own
    // leaves the kind as Other.
    EXPECT_THAT(Kinds(c), ElementsAre(PhoneField::BusinessFax, PhoneField::BusinessFax, PhoneField::Home,
                                      PhoneField::Callback, PhoneField::Other, PhoneField::Business,
                                      PhoneField::Business2, PhoneField::Mobile, PhoneField::Other));
    // PREF adds Primary after the kind instead of replacing it.
    EXPECT_THAT(c.numbers[8].fields, ElementsAre(PhoneField::Other, PhoneField::Primary));
    struct Row {
        const char* text;
        const char* digits;
    };
    // NumberDigits keeps the digits up to an extension marker, whether that is " x", ";ext=", "
    // ext." or "#". For example, "+1 555 123 4567 x22" gives 15551234567, and empty text gives
    // empty digits.
    for (const Row& row : {Row{"(555) 123-4567", "5551234567"}, Row{"+1 555 123 4567 x22", "15551234567"},
                           Row{"tel:+1-555-123-4567;ext=9", "15551234567"}, Row{"555.123.4567 ext. 3", "5551234567"},
                           Row{"5551234567#12", "5551234567"}, Row{"", ""}})
        EXPECT_EQ(NumberDigits(row.text), row.digits) << row.text;
}

// What the folder's index reads of a file, only the telephone lines of
// each card, and what a lookup reads of the card found give each card the
// numbers the reading of the whole card gives it, no more than a contact
// holds, in every form a card comes in.
TEST(VCardTest, TheTelephoneScanGivesEveryCardTheNumbersOfTheWholeRead) {
    // Renders each number's fields as integers, then its text and its digits, one number per line.
    // Whole lists can then be compared as strings, and a mismatch shows readably.
    const auto described = [](const std::vector<ContactNumber>& numbers) {
        std::string text;
        for (const ContactNumber& n : numbers) {
            for (const PhoneField f : n.fields) text += std::to_string(static_cast<int>(f)) + ",";
            text += "|" + n.text + "|" + n.digits + "\n";
        }
        return text;
    };
    // The second input is a single buffer that starts with a byte-order mark. It ends with a BEGIN
    // and a TEL line and no END.
    std::vector<std::string> files = {
        "BEGIN:VCARD\nVERSION:3.0\nTEL;TYPE=work;TYPE=fax:1\nTEL;WORK;FAX:2\nTEL;type=\"HOME,voice\":3\n"
        "TEL:5\nTEL;TYPE=work:6\nTEL;TYPE=work:7\nTEL;PREF:9\nEND:VCARD\n",
        // Folded, quoted-printable with a soft break, grouped, escaped, a
        // quoted group, lower case, a byte-order mark, a card inside a card.
        "\xEF\xBB\xBF" "begin:vcard\r\nversion:2.1\r\ntel;work:555 12\r\n 3 4567\r\n"
        "TEL;HOME;ENCODING=QUOTED-PRINTABLE:555=2D=\r\n765=2D4321\r\nitem2.tel;type=cell:555\\,7\r\n"
        "\"x;y\".TEL:5550001\r\nAGENT:BEGIN:VCARD\r\nTEL:111\r\nEND:VCARD\r\nTELEX:999\r\nTEL\r\n"
        "NOTE;ENCODING=QUOTED-PRINTABLE:a=\r\nTEL:5552220000\r\nTEL;TYPE=home:5553330000\r\nend:vcard\r\n"
        "BEGIN:VCARD\r\nTEL:5554440000",
    };
    // A card of more numbers than a contact holds, lines of every form among
    // those after the last one taken, and a card after it.
    std::string crowded = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Crowded\r\n";
    // Builds 40 numbers in four forms chosen by i % 4, so all forms appear both before and after
    // the cap. For example, i = 5 gives "item5.TEL;TYPE=cell:5550000005", and every third form is
    // followed by a bare TEL line with no colon.
    for (int i = 0; i < 40; ++i) {
        const std::string digits = std::to_string(5550000000LL + i);
        crowded += i % 4 == 1 ? "item" + std::to_string(i) + ".TEL;TYPE=cell:" + digits + "\r\n"
                   : i % 4 == 2 ? "\"q;r\".TEL:" + digits + "\r\n"
                   : i % 4 == 3 ? "TEL;TYPE=\"home,voice\":" + digits + "\r\nTEL\r\n"
                                : "TEL;TYPE=WORK:" + digits + "\r\n";
    }
    // A NOTE after all the numbers and a second card come after the crowded card. A capped read
    // must still find the note and the boundary between the cards.
    files.push_back(crowded + "NOTE:kept\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:After\r\nTEL:5559990000\r\nEND:VCARD\r\n");
    for (const char* name : {"anna-berg.vcf", "file-as.vcf", "legacy-21.vcf", "several.vcf", "smith-john-1.vcf",
                             "smith-john-2.vcf", "Archive/Clients/client.vcf", "Family/grandma.vcf"})
        files.push_back(qvtest::DataFile(std::string("contacts/office/") + name));
    // Each input is read three ways: in full, with the lookup's limit on numbers, and by the
    // telephone-only scan. All three must agree card by card.
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes.substr(0, 60));
        const std::vector<VCard> cards = ParseVCards(bytes);
        const std::vector<VCard> lookedUp = ParseVCards(bytes, kMaxNumbers);
        // The scan returns, for each card, its start offset and its raw TEL properties.
        const std::vector<CardTelephones> scanned = ScanTelephones(bytes, kMaxNumbers);
        ASSERT_EQ(scanned.size(), cards.size());
        ASSERT_EQ(lookedUp.size(), cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            std::vector<const VCardProperty*> tels;
            // TelephoneNumbers takes pointers, so pointers into the scanned properties are
            // collected first.
            for (const VCardProperty& tel : scanned[i].tels) tels.push_back(&tel);
            // The scan must start each card where the full read does, and the capped read must end
            // each card where the full read does.
            EXPECT_EQ(scanned[i].begin, cards[i].begin);
            EXPECT_EQ(lookedUp[i].end, cards[i].end);
            const std::string whole = described(ContactOf(cards[i]).numbers);
            EXPECT_EQ(described(TelephoneNumbers(tels)), whole);
            EXPECT_EQ(described(ContactOf(lookedUp[i]).numbers), whole);
            // Even the full read stops at kMaxNumbers, which is what keeps the three readings
            // equal on the crowded card.
            EXPECT_LE(ContactOf(cards[i]).numbers.size(), kMaxNumbers);
            // Hitting the number limit does not stop the capped read, which still takes the
            // properties after it, such as the crowded card's note.
            EXPECT_EQ(ContactOf(lookedUp[i]).notes, ContactOf(cards[i]).notes);
        }
    }
}

// Nothing here throws. Bad lines are dropped and the rest of the card is still read.
TEST(VCardTest, DamagedInputIsSkippedNotFatal) {
    // No END, lines without a colon, an unterminated quote, a card inside a card.
    const auto cards = ParseVCards(
        "garbage before\r\nBEGIN:VCARD\r\nnot a property\r\nFN;X=\"unterminated:Ann\r\n"
        "AGENT:BEGIN:VCARD\r\nBEGIN:VCARD\r\nFN:Inner\r\nEND:VCARD\r\nTEL:5551112222\r\nFN:Outer");
    // The text before BEGIN is ignored, and so is the nested card's FN. The outer card is kept
    // without its END. Its name comes from the last FN, "Outer", and not from the line with the
    // unterminated quote.
    ASSERT_EQ(cards.size(), 1u);
    const Contact c = ContactOf(cards[0]);
    EXPECT_EQ(c.fullName, "Outer");
    EXPECT_THAT(Digits(c), ElementsAre("5551112222"));
    // Both empty input and a lone byte-order mark give no cards.
    EXPECT_TRUE(ParseVCards("").empty());
    EXPECT_TRUE(ParseVCards("\xEF\xBB\xBF").empty());
}

TEST(VCardTest, FoldingNeverSplitsACharacterAndEscapesRoundTrip) {
    std::string name;
    // 40 copies of the two-octet ö, so "FN:" plus the name comes to 83 octets and has to be
    // folded.
    for (int i = 0; i < 40; ++i) name += "\xC3\xB6";  // 80 octets of ö
    const std::string folded = FoldLine("FN:" + name);
    std::size_t start = 0;
    // Measures each physical line between CRLFs. Every line at most 75 octets and valid UTF-8
    // shows that no fold falls inside a character. The loop only checks lines that end in CRLF,
    // and the next step appends "NOTE:" straight after the folded text.
    for (std::size_t end = folded.find("\r\n"); end != std::string::npos; end = folded.find("\r\n", start)) {
        EXPECT_LE(end - start, 75u);
        EXPECT_TRUE(utf8text::IsValidUtf8(folded.substr(start, end - start)));
        start = end + 2;
    }
    // EscapeText escapes the comma, semicolon, backslash and line break so the NOTE reads back as
    // the original text.
    const auto cards = ParseVCards("BEGIN:VCARD\r\n" + folded + "NOTE:" + EscapeText("a,b;c\\d\r\ne") + "\r\nEND:VCARD\r\n");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].First("FN")->Text(), name);
    // The escaped CRLF comes back as LF alone, while the comma, semicolon and backslash come back
    // unchanged.
    EXPECT_EQ(cards[0].First("NOTE")->Text(), "a,b;c\\d\ne");
}

TEST(VCardTest, ANewCardReadsBackAsTheDraft) {
    ContactDraft draft;
    draft.fullName = "Bo Berg";
    draft.company = "Berg; Sons";
    // The Home entry has empty text, so no TEL line is written for it and only two numbers read
    // back.
    draft.numbers = {{PhoneField::Business, "+1 555 000 2222"}, {PhoneField::Home, ""}, {PhoneField::Mobile, "5557778888"}};
    draft.address = {"1 Main St\nUnit 2", "Troy", "NY", "12180", "USA"};
    draft.email = "bo@berg.example";
    draft.notes = "Called, about: the order";
    // NewVCardText writes a version 3.0 card whose UID is the given string.
    const std::string text = NewVCardText(draft, "uid-1");
    const auto cards = ParseVCards(text);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].version, "3.0");
    EXPECT_EQ(cards[0].First("UID")->Text(), "uid-1");
    const Contact c = ContactOf(cards[0]);
    EXPECT_EQ(c.fullName, "Bo Berg");
    // The family name "Berg" appears although the draft gave none, so the writer produces it from
    // the full name "Bo Berg".
    EXPECT_EQ(c.family, "Berg");
    // The semicolon in the company is escaped on writing, so it is not taken as a component
    // separator on reading.
    EXPECT_EQ(c.company, "Berg; Sons");
    // "+1 555 000 2222" reads back as 15550002222, keeping its 1.
    EXPECT_THAT(Digits(c), ElementsAre("15550002222", "5557778888"));
    EXPECT_THAT(Kinds(c), ElementsAre(PhoneField::Business, PhoneField::Mobile));
    EXPECT_EQ(c.mailing.street, "1 Main St\nUnit 2");
    EXPECT_EQ(c.notes, "Called, about: the order");
}

TEST(VCardTest, ARewriteChangesOnlyWhatTheEditChanged) {
    const std::string bytes = qvtest::DataFile("contacts/office/several.vcf");
    const auto cards = ParseVCards(bytes);
    ASSERT_EQ(cards.size(), 2u);
    // DraftOf turns the parsed contact into an editable draft, and RewriteCard compares that draft
    // with the card it came from.
    ContactDraft draft = DraftOf(ContactOf(cards[0]));
    // Setting a number's text to empty removes that number, which here is the second one,
    // 15553305000.
    draft.numbers[1].text = "";                               // the home number removed
    draft.numbers.push_back({PhoneField::Mobile, "555 330 9999"});  // a number added
    draft.email = "carlos@example.org";                       // a property the card had not
    // RewriteCard takes the whole file and the card's parsed offsets, and returns the whole file
    // with only that card changed.
    const std::string rewritten = RewriteCard(bytes, cards[0], draft);
    // Every line the edit did not touch is there byte for byte, the second card too.
    for (const char* line : {"TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-555-330-4000;ext=12\r\n",
                             "item1.TEL;VALUE=uri;TYPE=pager:tel:555-330-6000\r\n", "item1.X-ABLABEL:Beeper\r\n",
                             "ADR;TYPE=home:;;77 Quay Street\\, Flat 2;Salem;MA;01970;\r\n",
                             "NOTE;LANGUAGE=en:A note written by a 4.0 program that folds its lines at sev\r\n"})
        EXPECT_NE(rewritten.find(line), std::string::npos) << line;
    // The removed number's line is gone entirely.
    EXPECT_EQ(rewritten.find("tel:+1-555-330-5000"), std::string::npos);
    // Takes as many bytes from the end of the rewritten file as there were from the second card's
    // start to the end of the original. Those bytes must match, so the second card is untouched
    // and all changes stay within the first.
    EXPECT_EQ(rewritten.substr(rewritten.size() - (bytes.size() - cards[1].begin)), bytes.substr(cards[1].begin));
    const auto again = ParseVCards(rewritten);
    ASSERT_EQ(again.size(), 2u);
    const Contact c = ContactOf(again[0]);
    // The numbers that remain keep their order, and the added one comes last with digits
    // 5553309999.
    EXPECT_THAT(Digits(c), ElementsAre("15553304000", "5553306000", "5553309999"));
    EXPECT_EQ(c.numbers[2].fields.front(), PhoneField::Mobile);
    EXPECT_EQ(c.email, "carlos@example.org");
    // An unchanged draft gives the file back as it was.
    EXPECT_EQ(RewriteCard(bytes, cards[0], DraftOf(ContactOf(cards[0]))), bytes);
}

TEST(VCardTest, AnOlderCardIsRewrittenInItsOwnForm) {
    const std::string bytes = qvtest::DataFile("contacts/office/legacy-21.vcf");
    const auto cards = ParseVCards(bytes);
    ContactDraft draft = DraftOf(ContactOf(cards.at(0)));
    draft.notes = "Neue Notiz\nf\xC3\xBCr J\xC3\xBCrgen";
    // Changing the first number's kind to Mobile.
    draft.numbers[0].field = PhoneField::Mobile;
    const std::string rewritten = RewriteCard(bytes, cards[0], draft);
    // The changed number is written in the 2.1 bare-parameter form CELL, not as TYPE=cell.
    EXPECT_NE(rewritten.find("TEL;CELL:5555550199\r\n"), std::string::npos);
    // The non-ASCII note is written as quoted-printable with CHARSET=UTF-8. The LF becomes =0A,
    // and each octet of ü becomes =C3=BC.
    EXPECT_NE(rewritten.find("NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Neue Notiz=0Af=C3=BCr J=C3=BCrgen\r\n"),
              std::string::npos);
    const Contact c = ContactOf(ParseVCards(rewritten).at(0));
    EXPECT_EQ(c.notes, draft.notes);
    EXPECT_EQ(utf8text::Utf8ToAnsi(c.fullName), "J\xFCrgen M\xFCller");
}

TEST(Utf8TextTest, ConversionsAtTheEdge) {
    // Characters are mapped to the Windows-1252 single-byte set: é becomes E9 and the euro sign
    // becomes 80. A character outside that set becomes a question mark.
    EXPECT_EQ(utf8text::Utf8ToAnsi("Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), "Caf\xE9 \x80 ?");
    EXPECT_EQ(utf8text::AnsiToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    // Input that is not valid UTF-8 is returned byte for byte, without replacement.
    EXPECT_EQ(utf8text::Utf8ToAnsi("bad \xC3 byte"), "bad \xC3 byte");
    EXPECT_FALSE(utf8text::IsValidUtf8("\xC0\xAF"));  // overlong
    EXPECT_FALSE(utf8text::IsValidUtf8("\xED\xA0\x80"));  // surrogate
    // A well-formed four-octet sequence is accepted.
    EXPECT_TRUE(utf8text::IsValidUtf8("\xF0\x9F\x98\x80"));
}

}  // namespace
}  // namespace contacts
