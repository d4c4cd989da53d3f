/*
 * Builds a temporary folder tree for one benchmark run: home, data, config and run folders, with
 * the data folder holding Quorvane.ini. WritePhonebook and WriteCallLog fill the data folder, and
 * Environment returns variables that point a launched program at these folders. The destructor
 * deletes the whole tree.
 */
#include "tests/monitor/program/BenchmarkOffice.h"

#include "common/ParseDateMDY.h"
#include "monitor/core/calls/CallLogLine.h"
#include "platform/Clock.h"
#include "tests/monitor/phonebook/LargePhonebook.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace qvbench {

namespace fs = std::filesystem;

BenchmarkOffice::BenchmarkOffice(const std::string& settings) {
    // mkdtemp rewrites the XXXXXX suffix in place, so the template must be a writable array.
    char name[] = "/tmp/qv-bench-office-XXXXXX";
    root_ = ::mkdtemp(name);
    for (const char* folder : {"home", "data", "config", "run"}) fs::create_directories(root_ / folder);
    // The run folder serves as XDG_RUNTIME_DIR, which the XDG base directory rules expect to be
    // owner-only.
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(Data());
    // Binary mode lets the CRLF line ends in the settings pass through unchanged.
    std::ofstream(Data() / "Quorvane.ini", std::ios::binary) << settings;
}

BenchmarkOffice::~BenchmarkOffice() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ignored);
}

// This path lies under root/common, the folder that QUORVANE_COMMON_APPDATA names in Environment.
fs::path BenchmarkOffice::Data() const { return root_ / "common/Quorvane Software/Quorvane Verasco"; }

void BenchmarkOffice::WritePhonebook(int contacts) const {
    WriteLargePhonebook((Data() / "contacts.dat").string(), contacts);
}

void BenchmarkOffice::WriteCallLog(int days, int callsADay) const {
    std::ofstream file(Data() / "CallLogs.txt", std::ios::binary);
    const platform::LocalDateTime now = platform::clock().Now();
    const CalendarDate today = DateSerial(now.year, now.month, now.day);
    static const char* const kNames[] = {"Petra Lindqvo", "Acme Tools Inc", "Unknown Name", "New York, NY"};
    // Days count down to 0, so the log runs from oldest to today.
    for (int day = days - 1; day >= 0; --day) {
        for (int i = 0; i < callsADay; ++i) {
            // Spreads the day's calls over ten hours from 08:00. With callsADay 4, the minutes are
            // 480, 630, 780 and 930, and 780 formats as hour (13+11)%12+1 = 1, giving "01:00pm".
            const int minute = 8 * 60 + i * 10 * 60 / callsADay;
            char time[8], number[16];
            std::snprintf(time, sizeof time, "%02d:%02d%s", (minute / 60 + 11) % 12 + 1, minute % 60,
                          minute < 720 ? "am" : "pm");
            // The number suffix runs through 0000-9999 across all calls of the log.
            std::snprintf(number, sizeof number, "(212) 555-%04d", (day * callsADay + i) % 10000);
            calls::CallLogLine line;
            line.date = CalendarDate::FromSerial(today.Serial() - day).ToMDY();
            line.time = time;
            line.number = number;
            line.name = kNames[i % 4];
            line.line = 1 + i % 4;
            // Every fifth call is outgoing and every third is unanswered. Only incoming calls get
            // a ring count of 1 to 3.
            line.direction = i % 5 == 0 ? "Out" : "In";
            line.duration = "02:1" + std::to_string(i % 10);
            line.answered = i % 3 != 0;
            if (line.direction == "In") line.rings = std::to_string(1 + i % 3);
            file << line.Text() << "\r\n";
        }
    }
}

std::vector<std::string> BenchmarkOffice::Environment(bool loaderStatistics,
                                                      const std::vector<std::string>& extra) const {
    std::vector<std::string> env = {
        "PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=xcb", "HOME=" + (root_ / "home").string(),
        "QUORVANE_COMMON_APPDATA=" + (root_ / "common").string(), "XDG_DATA_HOME=" + (root_ / "data").string(),
        "XDG_CONFIG_HOME=" + (root_ / "config").string(), "XDG_RUNTIME_DIR=" + (root_ / "run").string(),
        // No box may wait for a click, nor map a window of its own.
        "QUORVANE_MSGBOX_LOG=" + (root_ / "boxes.log").string()};
    // These are copied from the test's own environment only when they are set, so the program
    // reaches the display and the sanitizers keep their options.
    for (const char* kept : {"DISPLAY", "XAUTHORITY", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(kept)) env.push_back(std::string(kept) + "=" + value);
    if (loaderStatistics) {
        // LD_DEBUG=statistics is the glibc loader's option for reporting its relocation
        // statistics.
        env.push_back("LD_DEBUG=statistics");
        env.push_back("LD_DEBUG_OUTPUT=" + LoaderLog());
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

}  // namespace qvbench
