// With the contacts folder chosen as the phonebook, the Phonebook command
// shows the folder in the desktop's file browser, on a desktop with a
// window manager (scripts/x-desktop.sh) whose opener (xdg-open, a
// stand-in first on PATH) ends with the status it is given: 3 is
// "no method available", a desktop with no file browser.
#include "tests/monitor/phonebook/forms/FormsFixture.h"

#include "common/DataFolders.h"
#include "tests/support/PlantedOpener.h"

#include <QAction>

namespace phonebookforms::testing {
namespace {

class ContactsFolderOnX : public FormsTest {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        FormsTest::SetUp();
    }
};

TEST_F(ContactsFolderOnX, ThePhonebookCommandSaysWhenNoFileBrowserTookTheFolder) {
    const std::string folder = UseContacts();
    mainwindow::fMain& main = Load();
    qvtest::PlantedOpener opener;
    const auto box = opener.BoxWhenNothingOpened([&] { main.MenuItem("Phone&Book")->trigger(); }, folder);
    ASSERT_TRUE(box.has_value()) << "no box on the screen";
    EXPECT_EQ(box->title, DataFolders::kApplicationTitle);
    EXPECT_EQ(box->text, "The contacts folder could not be opened:\r\n" + folder);
}

}  // namespace
}  // namespace phonebookforms::testing
