#pragma once
// A day in the office, drawn from a seed: the unit on the PC's port (a
// serial model or an Ethernet unit), its lines, whether a second PC shares
// the calls on the LAN, whether local midnight falls inside the day, and the
// steps of the day in order: calls in and out on the unit, the PC started,
// ended (SIGTERM) or killed (SIGKILL) at moments the unit sees, the cable
// unplugged and plugged back, another PC's rewrite of the call log. The
// same seed gives the same day on every machine.
#include <string>
#include <vector>

namespace officeday {

enum class LanClient { None, OwnLog, SharedLog };

struct DayUnit {
    int model = 3;        // 1, 2, 3 or 7
    bool ethernet = false;
    int lines = 2;
    std::string toggles = "cdoAEX";    // what it reports at the day's start
    std::string modelReply = "2802";   // a Rochelle's answer to its model query
    int pauseAfter = -1;  // a download stops after this many records (-1: never)
    int pauseMs = 0;      // for so long
};

enum class Act {
    StartPc,          // the PC starts the monitor, which downloads the unit at start
    StartPcHeld,      // the same, killed at its count-th call-log line (not written)
    AwaitHeard,       // until the unit tells text (what the PC sent it); then pauseMs
    AwaitSetUp,       // until the start's set-up is over: the download is asked for
    AwaitRetaken,     // until the PC set up the unit plugged back in
    AwaitDownloadOver,// until the download's erase is done (or nothing was kept)
    AwaitBadPort,     // until the PC said its port is no serial port (unit unplugged)
    AwaitMidnightCall,// until the local clock reads 23:59:57 (no wait past midnight)
    AwaitAfterMidnight,// until it reads 00:00:02
    Pause,            // pauseMs: a call's length, a caller's wait
    Call,             // a call in on line from number
    Dial,             // a call out on line to number
    Answer,
    End,
    Term,             // SIGTERM, then the wait for the monitor's end
    Kill,             // SIGKILL
    Unplug,
    Plug,
    HoldLog,          // another PC takes the call log's lock for a rewrite
    RewriteLog,       // it writes the log again (the same calls) and lets go
    StartClient,      // the LAN client's monitor starts
    StopClient,       // it ends (SIGTERM)
};

struct Step {
    Act act = Act::Pause;
    std::string text;     // AwaitHeard: what the unit tells; calls: their id
    int line = 0;
    std::string number;
    std::string name;
    int pauseMs = 0;
    int count = 0;        // StartPcHeld: the call-log line it is killed at
};

struct DayPlan {
    unsigned seed = 0;
    DayUnit unit;
    LanClient lan = LanClient::None;
    // Seconds after the day's start when local midnight comes; -1 for a day
    // far from midnight.
    int midnightInSeconds = -1;
    std::vector<Step> steps;
};

DayPlan PlanDay(unsigned seed);
// One step as the day's event list shows it.
std::string Describe(const Step& step);
// The day's kind in a few words: "model 7, 3 lines, LAN client (own log)".
std::string DescribeDay(const DayPlan& plan);

}  // namespace officeday
