// The mail parts behind the main window's seams: made at load, reached by
// the alert dispatch's hand-off and the e-mail timer, released at exit.
#include "monitor/notify/mail/window/MailSeams.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/notify/mail/MailParts.h"
#include "monitor/program/ProgramSeams.h"
#include "platform/ProfileFile.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/ScriptedStreamSocket.h"
#include "tests/monitor/notify/mail/MailTestSupport.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::testing::ScriptedStreamSocket;

// Each test writes the mail settings into the program's ini and makes every mail client built
// meanwhile talk to a scripted socket, whose address is kept in server for the test to script and
// read.
class MailSeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder is made first so that the profile writes below have a folder to go into.
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        platform::profile::WriteString(ini, "Email", "MailOnlyLines", "|1|");
        platform::profile::WriteString(ini, "Email", "SMTPSERVER", "localhost");
        platform::profile::WriteString(ini, "Email", "TOIDS", "desk@example.com");
        platform::profile::WriteString(ini, "Email", "REPLYTO", "calls@example.com");
        // The factory captures this, so server always points at the socket made last; the client
        // that receives it owns it.
        mail::SetSocketFactory([this] {
            auto socket = std::make_unique<ScriptedStreamSocket>();
            server = socket.get();
            return socket;
        });
    }
    // Clearing the factory keeps clients made after this test from writing through a fixture that
    // no longer exists.
    void TearDown() override { mail::SetSocketFactory({}); }

    mainwindow::fMain& Load() {
        // The seams are kept in a field so a test can call CreateMailClient and ReleaseMailClient
        // on the loaded window itself; the serial driver hook gives no driver.
        seams = program::ProgramSeams();
        seams.CreateSerialDriver = [](devices::DriverEvents&) { return nullptr; };
        window = std::make_unique<mainwindow::fMain>(ini, seams);
        window->Form_Load();
        return *window;
    }

    platform::testing::ScriptedMessageBoxes boxes;
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    ScriptedStreamSocket* server = nullptr;
    mainwindow::fMainSeams seams;
    std::unique_ptr<mainwindow::fMain> window;
};

// Loading makes the mail parts and their socket; a second CreateMailClient call must leave exactly
// one direct child named poSendMail.
TEST_F(MailSeamsTest, TheProgramMakesOneClientAtLoad) {
    EXPECT_TRUE(program::ProgramSeams().CreateMailClient);
    EXPECT_TRUE(program::ProgramSeams().ReleaseMailClient);
    mainwindow::fMain& w = Load();
    ASSERT_NE(mail::MailPartsOf(w), nullptr);
    EXPECT_NE(server, nullptr);
    seams.CreateMailClient(w);  // a second call makes no second client
    EXPECT_EQ(w.findChildren<QObject*>("poSendMail", Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(MailSeamsTest, QueuedThenSentByTheTimersWork) {
    mainwindow::fMain& w = Load();
    mailtest::ScriptPlainSend(*server, "calls@example.com", {"desk@example.com"});
    EXPECT_FALSE(w.EmailTimer().isActive());
    mail::MailThis(w, "1", "(555) 123-4567", "Mary Jones");
    mail::MailThis(w, "2", "(555) 123-4567", "Not Mailed");
    EXPECT_TRUE(w.EmailTimer().isActive());
    EXPECT_EQ(mail::MailPartsOf(w)->lOutBox.Items().size(), 1u);
    EXPECT_TRUE(mail::MailNow(w));
    // The streamed front() is evaluated only when the expectation fails, that is when Mismatches
    // is not empty.
    EXPECT_TRUE(server->Mismatches().empty()) << server->Mismatches().front();
    ASSERT_EQ(server->Messages().size(), 1u);
    EXPECT_EQ(w.PanelText(1), "Monitoring Calls");
}

TEST_F(MailSeamsTest, ReleaseDropsTheOutboxAndEndsTheConversation) {
    mainwindow::fMain& w = Load();
    mail::MailThis(w, "1", "5551234567", "A");
    // EHLO names example.com, the domain of the sender given to poSendMail below, and the script
    // ends with QUIT, so ScriptDone shows that releasing the client said goodbye on the open
    // connection.
    server->OnConnect("220 ok").Expect("EHLO example.com", "250 ok").Expect("QUIT", "221 bye");
    mail::MailParts& parts = *mail::MailPartsOf(w);
    parts.poSendMail.from("calls@example.com");
    ASSERT_TRUE(parts.poSendMail.Connect());
    seams.ReleaseMailClient(w);
    EXPECT_TRUE(parts.lOutBox.Items().empty());
    EXPECT_TRUE(parts.poSendMail.SocketClosed());
    EXPECT_TRUE(server->ScriptDone());
}

// Without Form_Load no mail client is ever made, so both hand-offs must do nothing and MailPartsOf
// gives null.
TEST(MailSeamsWithoutWindow, HandOffsDoNothingBeforeTheClientExists) {
    mainwindow::fMain w(DataFolders::DataPath() + "/none.ini");
    mail::MailThis(w, "1", "5551234567", "A");
    EXPECT_FALSE(mail::MailNow(w));
    EXPECT_EQ(mail::MailPartsOf(w), nullptr);
}

}  // namespace
