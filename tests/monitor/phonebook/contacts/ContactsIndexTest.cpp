// The contacts folder's index: which folders are searched, the order a
// caller's number is looked for in, and what a change in the folder costs.
#include "ContactsFixture.h"

#include "monitor/phonebook/contacts/ContactsIndex.h"
#include "tests/monitor/phonebook/contacts/CardFolder.h"
#include "platform/testing/FakeClock.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace contacts {
namespace {

using ::testing::ElementsAre;
using testing::CopyFixture;

class ContactsIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_.Set(2026, 3, 14, 10, 0, 0);
        root_ = CopyFixture(dir_, "office");
    }
    std::string NameOf(const std::string& digits, std::vector<PhoneField> fields, ContactsIndex* index = nullptr) {
        const auto found = (index ? *index : index_).Find(digits, fields);
        return found ? CallerName(found->contact) : "";
    }
    void Write(const std::string& name, const std::string& text) { qvtest::WriteFile(root_ + "/" + name, text); }
    // Over the file's old bytes, the folder untouched, as an editor that
    // saves in place does.
    void RewriteInPlace(const std::string& name, const std::string& text) {
        std::FILE* f = std::fopen((root_ + "/" + name).c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    static std::string Card(const std::string& fn, const std::string& tel) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + fn + "\r\nTEL;TYPE=WORK:" + tel + "\r\nEND:VCARD\r\n";
    }

    platform::testing::FakeClock clock_;
    qvtest::TempDir dir_;
    std::string root_;
    ContactsIndex index_;
};

const std::vector<PhoneField> kAll = {PhoneField::Home, PhoneField::Business, PhoneField::Business2,
                                      PhoneField::Mobile, PhoneField::Car, PhoneField::Other};

TEST_F(ContactsIndexTest, SubFoldersAreSearchedParentsFirstAndOnlyContactFolders) {
    ASSERT_TRUE(index_.Attach(root_, true));
    // The empty "Archive" is not searched itself, its "Clients" is; "Mail"
    // holds mail, not contacts.
    EXPECT_THAT(index_.FolderList(), ElementsAre(root_, root_ + "/Archive/Clients", root_ + "/Family"));
    EXPECT_EQ(NameOf("5556660002", kAll), "Olde Client");
    EXPECT_EQ(NameOf("5556660001", kAll), "Grandma Rose");
    ASSERT_TRUE(index_.Attach(root_, false));
    EXPECT_THAT(index_.FolderList(), ElementsAre(root_));
    EXPECT_EQ(NameOf("5556660001", kAll), "");
    EXPECT_FALSE(index_.Attach(root_ + "/missing", false));
    EXPECT_FALSE(index_.Attached());
}

// Links to folders in a contacts folder searched with its sub-folders are
// not walked: the folders and cards are those of the tree without the
// links, every card once, and the walk ends at once. Each case runs in a
// child process under an alarm, so a walk without end fails the case
// instead of holding the test.
struct FolderLinks {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name in the folder -> target
};

TEST_F(ContactsIndexTest, LinksToFoldersAreNotWalkedAndEachCardIsIndexedOnce) {
    qvtest::TempDir other;
    const std::string elsewhere = CopyFixture(other, "office") + "/Family";
    const std::vector<FolderLinks> cases = {
        {"a link back to the folder", {{"x", "."}}},
        {"two links back to the folder", {{"x", "."}, {"y", "."}}},
        {"a link up from a sub-folder", {{"Family/up", ".."}}},
        {"a link to a folder of cards elsewhere", {{"elsewhere", elsewhere}}},
    };
    for (const FolderLinks& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::TempDir copy;
        const std::string root = CopyFixture(copy, "office");
        ContactsIndex plain;
        ASSERT_TRUE(plain.Attach(root, true));
        for (const auto& [name, target] : c.links) std::filesystem::create_directory_symlink(target, root + "/" + name);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(10);
            ContactsIndex linked;
            const bool same = linked.Attach(root, true) && linked.FolderList() == plain.FolderList() &&
                              linked.ContactCount() == plain.ContactCount() &&
                              NameOf("5556660001", kAll, &linked) == "Grandma Rose";
            ::_exit(same ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "the walk did not end within 10 s";
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "other folders or cards than without the links";
    }
}

// A card replaced by a FIFO of the same name (anyone sharing the folder
// can put one there) holds no contact: the next lookup never opens it,
// finds the caller nowhere and the others where they were, whether the
// kernel tells of the change or the files are looked over.
TEST_F(ContactsIndexTest, ACardReplacedByAFifoIsNeverOpenedAndHoldsNoContact) {
    for (const bool notices : {true, false}) {
        SCOPED_TRACE(notices ? "told by change notices" : "looked over");
        qvtest::TempDir copy;
        const std::string root = CopyFixture(copy, "office");
        ContactsIndex index(notices);
        ASSERT_TRUE(index.Attach(root, false));
        ASSERT_EQ(NameOf("5551110001", kAll, &index), "John Smith");
        const qvtest::PlantedFifo fifo(root + "/smith-john-1.vcf");
        ASSERT_TRUE(fifo.planted());
        clock_.Advance(ContactsIndex::kSweepMs);
        EXPECT_EQ(NameOf("5551110001", kAll, &index), "");
        EXPECT_EQ(NameOf("5553307777", kAll, &index), "Acme Plumbing");
        EXPECT_TRUE(fifo.NeverOpened()) << "the lookup opened the FIFO: it waited on it";
    }
}

TEST_F(ContactsIndexTest, OnlyTheFieldsAskedForAreSearchedAndNamesakesStayApart) {
    ASSERT_TRUE(index_.Attach(root_, false));
    EXPECT_EQ(NameOf("5551110001", {PhoneField::Business}), "John Smith");
    const auto first = index_.Find("5551110001", {PhoneField::Business});
    const auto second = index_.Find("15551110002", {PhoneField::Mobile});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ref.file, root_ + "/smith-john-1.vcf");
    EXPECT_EQ(second->ref.file, root_ + "/smith-john-2.vcf");
    // The mobile number is not a business number.
    EXPECT_FALSE(index_.Find("15551110002", {PhoneField::Business}));
    EXPECT_FALSE(index_.Find("5552017070", {PhoneField::Home}));  // a home fax
    EXPECT_TRUE(index_.Find("5552017070", {PhoneField::HomeFax}));
    const auto acme = index_.Find("5553307777", {PhoneField::Business});
    ASSERT_TRUE(acme);
    EXPECT_EQ(acme->ref.card, 1u);
    EXPECT_FALSE(index_.Find("", kAll));
}

TEST_F(ContactsIndexTest, TheFirstFolderWinsThenTheFirstFieldThenTheFirstFile) {
    Write("zz-second.vcf", Card("Later File", "5551110001"));
    qvtest::WriteFile(root_ + "/Family/cousin.vcf",
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cousin\r\nTEL;TYPE=HOME:5551110001\r\nEND:VCARD\r\n");
    ASSERT_TRUE(index_.Attach(root_, true));
    EXPECT_EQ(NameOf("5551110001", {PhoneField::Home, PhoneField::Business}), "John Smith");
    Write("aa-first.vcf",
          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Home First\r\nTEL;TYPE=HOME:5551110001\r\nEND:VCARD\r\n");
    EXPECT_EQ(NameOf("5551110001", {PhoneField::Home, PhoneField::Business}), "Home First");
    EXPECT_EQ(NameOf("5551110001", {PhoneField::Business}), "John Smith");
}

// A card of more numbers than a contact holds gives the index its first
// fifteen: the ones after them, a work number among them, name nobody, and
// the cards after it are read as ever.
TEST_F(ContactsIndexTest, ACardGivesNoMoreNumbersThanAContactHolds) {
    Write("crowded.vcf", qvbench::CrowdedCard(0, 40) + Card("After Crowded", "5559990001"));
    ASSERT_TRUE(index_.Attach(root_, false));
    static_assert(kMaxNumbers == 15);
    EXPECT_EQ(NameOf(qvbench::CrowdedNumber(0, 0), kAll), "Crowded 0");
    EXPECT_EQ(NameOf(qvbench::CrowdedNumber(0, 14), kAll), "Crowded 0");
    EXPECT_EQ(NameOf(qvbench::CrowdedNumber(0, 15), kAll), "");
    EXPECT_EQ(NameOf(qvbench::CrowdedNumber(0, 39), kAll), "");
    EXPECT_EQ(NameOf("5559990001", kAll), "After Crowded");
}

// As on a network share, where no change notices come.
TEST_F(ContactsIndexTest, ChangesAreSeenAndOnlyChangedFilesAreReadAgain) {
    ContactsIndex shared(false);
    ASSERT_TRUE(shared.Attach(root_, false));
    EXPECT_FALSE(shared.Watched());
    const std::uint64_t parsed = shared.Parses();
    EXPECT_EQ(shared.ContactCount(), 7u);
    // Nothing changed: no file is read.
    EXPECT_EQ(NameOf("5551110001", kAll, &shared), "John Smith");
    EXPECT_EQ(shared.Parses(), parsed);
    // A new file (a folder change) is read alone.
    Write("new.vcf", Card("New Caller", "5559990000"));
    EXPECT_EQ(NameOf("5559990000", kAll, &shared), "New Caller");
    EXPECT_EQ(shared.Parses(), parsed + 1);
    // A file rewritten in place, the folder untouched: seen at the next look
    // over the files.
    RewriteInPlace("smith-john-1.vcf", Card("Jon Smyth", "5551110001"));
    clock_.Advance(ContactsIndex::kSweepMs);
    EXPECT_EQ(NameOf("5551110001", kAll, &shared), "Jon Smyth");
    // A removed file takes its contacts with it.
    std::filesystem::remove(root_ + "/new.vcf");
    EXPECT_EQ(NameOf("5559990000", kAll, &shared), "");
    // Released and attached again: what was read is kept.
    testing::AgeTree(root_);
    EXPECT_EQ(NameOf("5551110001", kAll, &shared), "Jon Smyth");
    shared.Release();
    const std::uint64_t before = shared.Parses();
    ASSERT_TRUE(shared.Attach(root_, false));
    EXPECT_EQ(NameOf("5551110001", kAll, &shared), "Jon Smyth");
    EXPECT_EQ(shared.Parses(), before);
}

// What a caller's lookup costs once the folder was read: no file looked
// at, also after a release and later on, while the kernel tells of changes;
// a file rewritten in place is seen at once.
TEST_F(ContactsIndexTest, AWatchedFolderIsNotLookedOverAndStillSeesChangesInPlace) {
    ASSERT_TRUE(index_.Attach(root_, true));
    ASSERT_TRUE(index_.Watched()) << "a local temporary folder takes change notices";
    testing::AgeTree(root_);
    EXPECT_EQ(NameOf("5551110001", kAll), "John Smith");
    const std::uint64_t looks = index_.FileLooks();
    for (int i = 0; i < 3; ++i) {
        index_.Release();
        ASSERT_TRUE(index_.Attach(root_, true));
        clock_.Advance(ContactsIndex::kSweepMs);
        EXPECT_EQ(NameOf("5551110001", kAll), "John Smith");
    }
    EXPECT_EQ(index_.FileLooks(), looks);
    RewriteInPlace("smith-john-1.vcf", Card("Jon Smyth", "5551110001"));
    EXPECT_EQ(NameOf("5551110001", kAll), "Jon Smyth");
    // So is one in a sub-folder, and a file whose name differs in case only
    // from its neighbours' order stays known.
    Write("Family/Zed.vcf", Card("Zed Upper", "5556660099"));
    Write("Family/able.vcf", Card("Able Lower", "5556660098"));
    EXPECT_EQ(NameOf("5556660099", kAll), "Zed Upper");
    EXPECT_EQ(NameOf("5556660098", kAll), "Able Lower");
    EXPECT_EQ(NameOf("5556660001", kAll), "Grandma Rose");
}

// A folder prepared is read on the index's own thread, without a lookup:
// once it is read, a lookup finds what only that folder holds, and the
// lookups after it read no file for the index.
TEST_F(ContactsIndexTest, APreparedFolderIsReadOnItsOwnThreadBeforeTheFirstLookup) {
    for (int i = 0; i < 2000; ++i) Write("many-" + std::to_string(i) + ".vcf", Card("Many " + std::to_string(i),
                                                                                  std::to_string(5557000000 + i)));
    testing::AgeTree(root_);
    ContactsIndex prepared;
    prepared.Prepare(root_, true);
    ASSERT_TRUE(qvtest::WaitFor(
        [&] {
            const IndexProgress progress = prepared.Progress();
            return !progress.reading && progress.total >= 2008u && progress.done == progress.total;
        },
        60000))
        << "the folder was not read";
    EXPECT_EQ(NameOf("5557001999", kAll, &prepared), "Many 1999");
    const std::uint64_t read = prepared.Parses();
    EXPECT_GE(read, 2008u);
    ASSERT_TRUE(prepared.Attach(root_, true));
    EXPECT_EQ(prepared.FolderList().size(), 3u);
    EXPECT_EQ(NameOf("5556660001", kAll, &prepared), "Grandma Rose");
    EXPECT_EQ(prepared.ContactCount(), 2009u);
    EXPECT_EQ(prepared.Parses(), read);
    EXPECT_FALSE(prepared.Progress().reading);
    EXPECT_EQ(prepared.Progress().done, prepared.Progress().total);
}

// Once prepared, the folder's changes are read on the index's own thread as
// they come, without a lookup: told by the kernel, or where it tells
// nothing (a network share) found by looking the files over after a few
// quiet seconds. The next lookup finds them read.
TEST_F(ContactsIndexTest, APreparedFolderReadsItsChangesWithoutALookup) {
    for (const bool notices : {true, false}) {
        SCOPED_TRACE(notices ? "told by change notices" : "looked over");
        qvtest::TempDir copy;
        root_ = CopyFixture(copy, "office");
        ContactsIndex prepared(notices);
        prepared.Prepare(root_, false);
        ASSERT_EQ(NameOf("5551110001", kAll, &prepared), "John Smith");
        const std::uint64_t read = prepared.Parses();
        RewriteInPlace("smith-john-1.vcf", Card("Jon Smyth", "5551110001"));
        EXPECT_TRUE(qvtest::WaitFor([&] { return prepared.Parses() > read; }, 3 * ContactsIndex::kSweepMs + 5000))
            << "the change was not read";
        EXPECT_EQ(NameOf("5551110001", kAll, &prepared), "Jon Smyth");
    }
}

TEST_F(ContactsIndexTest, ContactFoldersAndVCardFiles) {
    EXPECT_TRUE(IsContactFolder(root_));
    EXPECT_TRUE(IsContactFolder(root_ + "/Archive"));  // only a sub-folder: may hold contacts
    EXPECT_FALSE(IsContactFolder(root_ + "/Mail"));
    Write("UPPER.VCF", Card("Upper", "5550001111"));
    const auto files = VCardFiles(root_);
    EXPECT_EQ(files.size(), 7u);
    EXPECT_EQ(files.back(), root_ + "/UPPER.VCF");
}

}  // namespace
}  // namespace contacts
