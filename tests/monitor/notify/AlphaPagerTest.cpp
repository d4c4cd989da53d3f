// The alpha pager against a modem and paging terminal on a pty, and the
// protocol's blocks.
#include "monitor/notify/paging/AlphaPager.h"

#include "TapPeer.h"
#include "monitor/notify/paging/TapBlock.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notify {
namespace {

TEST(TapBlock, ChecksumIsTheTwelveBitSumAsThreeNibbleCharacters) {
    // STX "123" CR "ABC" CR ETX: 2+49+50+51+13+65+66+67+13+3 = 379 = 0x17B.
    EXPECT_EQ(TapChecksum(std::string("\x02" "123\rABC\r\x03")), "17;");
    // The single block is STX, the two fields each ended by CR, ETX, the three checksum characters
    // and a final CR.
    const std::vector<std::string> blocks = TapBlocks("123", "ABC");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], std::string("\x02" "123\rABC\r\x03" "17;\r"));
}

TEST(TapBlock, FieldsCarryNoControlCharactersAndLongMessagesSplit) {
    // Control characters become spaces, and the byte 0xE9, outside ASCII, becomes '?'.
    EXPECT_EQ(TapField(std::string("Jo\x03hn\rSmith\xE9")), "Jo hn Smith?");
    // 500 characters at 230 per block need three blocks. Each ends with ETX, three checksum
    // characters and CR, so ETX sits five from the end.
    const std::vector<std::string> blocks = TapBlocks("77", std::string(500, 'x'), 230);
    ASSERT_EQ(blocks.size(), 3u);
    for (const std::string& b : blocks) EXPECT_EQ(b.find('\x03'), b.size() - 5);
}

TEST(TapBlock, CommSettingsTextBecomesTheFraming) {
    const devices::SerialSettings s = ParseCommSettings("2400,N,8,2");
    EXPECT_EQ(s.baud, 2400);
    EXPECT_EQ(s.parity, 'N');
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.stopBits, 2);
    // Text that does not parse gives 1200 baud, even parity and 7 data bits.
    const devices::SerialSettings d = ParseCommSettings("junk");
    EXPECT_EQ(d.baud, 1200);
    EXPECT_EQ(d.parity, 'E');
    EXPECT_EQ(d.dataBits, 7);
}

// Reads what the program sends while its events keep running.
std::string ReadPumping(qvtest::PtyPeer& pty, const std::string& until, int ms = 3000) {
    std::string got;
    // Each turn reads for 10 ms and pumps events for 10 ms, counted together as 20 ms, so the
    // pager's queued work runs between reads; the loop stops as soon as until appears.
    for (int waited = 0; waited < ms && got.find(until) == std::string::npos; waited += 20) {
        got += pty.Read(std::chrono::milliseconds(10));
        platform::clock().WaitPumping(10);
    }
    return got;
}

struct PageRun {
    std::vector<std::pair<std::string, std::string>> status;
    int completions = 0;
};

void RunPage(AlphaPager& pager, PageRun& run, std::vector<std::string>& list) {
    // Wires both callbacks into run and sets every property, then starts the page with Action(1).
    // It waits up to 20 s for PageComplete; State stays 1 while the page runs.
    pager.CallStatus = [&run](const std::string& tx, const std::string& msg) { run.status.push_back({tx, msg}); };
    pager.PageComplete = [&run] { ++run.completions; };
    pager.PagerID("5550001");
    pager.InitString("ATZX3");
    pager.PageList(&list);
    pager.ServiceNumber("555-9876\r+++");
    pager.CommPort(7);
    pager.Settings("1200,E,7,1");
    pager.Action(1);
    EXPECT_EQ(pager.State(), 1);
    platform::WaitPumpingUntil([&run] { return run.completions > 0; }, 20000);
}

TEST(AlphaPager, SendsEachTextAsACheckedBlockAndResendsOnNak) {
    // The terminal on port 7 NAKs the first block, so the pager has to send it again.
    qvtest::TapPeer peer(7, /*nakFirstBlock=*/true);
    AlphaPager pager(devices::MakeQtSerialLink());
    std::vector<std::string> list = {"    Petra Lindqvo   (555) 1234567    Dec 15, 2024  09:12am", "Second call"};
    PageRun run;
    RunPage(pager, run, list);

    EXPECT_EQ(run.completions, 1);
    EXPECT_EQ(pager.State(), 0);
    EXPECT_TRUE(list.empty()) << "the texts sent leave the list";
    EXPECT_TRUE(peer.LoggedIn());
    // One NAK and no bad checksums means the resend carried the same valid block.
    EXPECT_EQ(peer.Naks(), 1);
    EXPECT_EQ(peer.BadChecksums(), 0);
    const auto pages = peer.Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].first, "5550001");
    EXPECT_EQ(pages[0].second, "    Petra Lindqvo   (555) 1234567    Dec 15, 2024  09:12am");
    EXPECT_EQ(pages[1].second, "Second call");

    // The terminal reads the last bytes on its own thread.
    for (int i = 0; i < 100 && !peer.HungUp(); ++i) platform::clock().WaitPumping(10);
    EXPECT_TRUE(peer.HungUp());
    const std::string t = peer.Transcript();
    // The modem: initialised, the service dialed with dial characters only
    // (the CR that came with the number cannot end the command early).
    EXPECT_EQ(t.rfind("ATZX3\r", 0), 0u) << t;
    // From "555-9876\r+++" only 5559876 reaches ATDT.
    EXPECT_NE(t.find("ATDT5559876\r"), std::string::npos) << t;
    EXPECT_NE(t.find(std::string("\x1bPG1\r")), std::string::npos);
    EXPECT_NE(t.find(std::string("\x04\r")), std::string::npos) << "logs out with EOT";
    EXPECT_EQ(t.substr(t.size() - 4), "ATH\r") << "hangs up last";

    bool accepted = false;
    // Looks through every status report for "Page Accepted".
    for (const auto& s : run.status) accepted = accepted || s.second == "Page Accepted";
    EXPECT_TRUE(accepted);
}

TEST(AlphaPager, APortThatDoesNotOpenEndsThePageWithItsCompletion) {
    AlphaPager pager(devices::MakeQtSerialLink());
    std::vector<std::string> list = {"text"};
    PageRun run;
    ::setenv("QUORVANE_COM8", "/nonexistent/tty", 1);
    pager.CallStatus = [&run](const std::string& tx, const std::string& msg) { run.status.push_back({tx, msg}); };
    pager.PageComplete = [&run] { ++run.completions; };
    pager.CommPort(8);
    pager.Action(1);
    platform::WaitPumpingUntil([&run] { return run.completions > 0; }, 2000);
    ::unsetenv("QUORVANE_COM8");
    EXPECT_EQ(run.completions, 1);
    ASSERT_FALSE(run.status.empty());
    // The first status report starts with "Paging Port Error".
    EXPECT_EQ(run.status.front().second.rfind("Paging Port Error", 0), 0u);
}

TEST(AlphaPager, ACancelWhileDialingHangsUpAndStillCompletes) {
    qvtest::PtyPeer modem(9);  // a modem that never answers the dial
    AlphaPager pager(devices::MakeQtSerialLink());
    std::vector<std::string> list = {"text"};
    PageRun run;
    pager.PageComplete = [&run] { ++run.completions; };
    pager.CallStatus = [](const std::string&, const std::string&) {};
    pager.CommPort(9);
    pager.ServiceNumber("5551111");
    pager.Action(1);
    // The pager first sends AT and waits for OK, which the pty then supplies.
    ASSERT_EQ(ReadPumping(modem, "\r"), "AT\r");
    modem.Write("\r\nOK\r\n");
    ASSERT_EQ(ReadPumping(modem, "ATDT5551111\r"), "ATDT5551111\r");
    // Action(2) cancels the page while the dial is still unanswered.
    pager.Action(2);
    platform::WaitPumpingUntil([&run] { return run.completions > 0; }, 2000);
    EXPECT_EQ(run.completions, 1);
    EXPECT_EQ(pager.State(), 0);
    // Reads for up to 500 ms until the hang-up appears.
    EXPECT_EQ(ReadPumping(modem, "ATH\r", 500), "\rATH\r") << "a character stops the dial, then it hangs up";
}

}  // namespace
}  // namespace notify
