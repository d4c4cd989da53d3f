// The contact's e-mail and web icons on a desktop with a window manager
// (scripts/x-desktop.sh), clicked as a user clicks them, with a desktop
// whose opener (xdg-open, a stand-in first on PATH) ends with the status
// it is given: 3 is xdg-open's "no method available", a desktop with
// xdg-utils and no mail program or browser. What counts is the box the X
// server shows, or that none comes.
#include "tests/monitor/phonebook/window/PhonebookWindowFixture.h"

#include "tests/support/PlantedOpener.h"

#include <QLabel>

namespace phonebookwindow::testing {
namespace {

class LinksOnX : public PhonebookWindowTest {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        PhonebookWindowTest::SetUp();
        opener_ = std::make_unique<qvtest::PlantedOpener>();
    }
    void TearDown() override {
        opener_.reset();
        PhonebookWindowTest::TearDown();
    }

    std::unique_ptr<qvtest::PlantedOpener> opener_;
    qvtest::XServerView x_;
};

TEST_F(LinksOnX, EachIconSaysWhenNoProgramTookItsAddress) {
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}, {"Email", "petra@example.com"},
             {"URL", "www.example.com/petra"}});
    Phonebook& w = Open();
    ASSERT_TRUE(qvtest::WaitFor([&] { return x_.ActiveWindow() == w.winId(); }, 5000));
    const struct {
        QLabel* icon;
        std::string address, error;
    } icons[] = {
        {w.Image1, "mailto:petra@example.com", "The e-mail program could not open mailto:petra@example.com\r\n"
                                               "in Phonebook.Image1_Click.\r\n"},
        {w.Image2, "http://www.example.com/petra", "The web browser could not open http://www.example.com/petra\r\n"
                                                   "in Phonebook.Image2_Click.\r\n"},
    };
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.address);
        const QPoint centre = icon.icon->mapToGlobal(icon.icon->rect().center());
        const auto box = opener_->BoxWhenNothingOpened([&] { qvtest::XServerView::Click(centre); }, icon.address);
        ASSERT_TRUE(box.has_value()) << "no box on the screen";
        EXPECT_EQ(box->title, "Error");
        EXPECT_EQ(box->text.rfind("Error 5: " + icon.error, 0), 0u) << box->text;
    }
}

}  // namespace
}  // namespace phonebookwindow::testing
