// The built program: a second copy ends at once and silently.
#include "platform/ReplacingFile.h"
#include "platform/SingleInstance.h"
#include "platform/UserStore.h"
#include "reports/generator/ReportState.h"
#include "tests/reports/generator/FebruaryCalls.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool HeldByAnother() {
    platform::SingleInstance probe("Reports");
    return !probe.Acquired();
}

TEST(ReportsProgram, SecondCopyEndsAtOnceWithoutABox) {
    qvtest::TempDir dir;
    const std::string boxLog = dir / "boxes.log";
    // The monitor stores its paths before it starts the report program.
    platform::userstore::Write(kOwnEdition, "Reports", "Path", dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORVANE_MSGBOX_LOG", QString::fromStdString(boxLog));
    const QString program = QString::fromStdString(qvtest::BinFolder() + "/Reports");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {"h=Quorvane"});
    ASSERT_TRUE(first.waitForStarted(10000));
    for (int i = 0; i < 200 && !HeldByAnother(); ++i) QThread::msleep(50);
    ASSERT_TRUE(HeldByAnother());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"5551234"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(10000);
    EXPECT_TRUE(qvtest::ReadFile(boxLog).empty());
}

// The real program in caller-history mode, which prints and previews a
// report at once, in a temporary folder and data folder of its own, with a
// call log of many calls of the number.
class ReportsRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp_);
        std::filesystem::create_directories(data_);
        qvtest::WriteFile(data_ + "/CallLogs.txt", reportstest::FebruaryCallLog());
        platform::userstore::Write(kOwnEdition, "Reports", "Path", data_);
        platform::userstore::Write(kOwnEdition, "Reports", "Logs", data_ + "/CallLogs.txt");
    }
    // extra: variables set for the program over the fixture's own.
    void Start(const QStringList& arguments, std::function<void()> inChild = nullptr,
               const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", QString::fromStdString(temp_));
        env.insert("QUORVANE_MSGBOX_LOG", QString::fromStdString(boxLog_));
        env.insert(extra);
        reports_.setProcessEnvironment(env);
        reports_.setProcessChannelMode(channels_);
        if (inChild) reports_.setChildProcessModifier(inChild);
        reports_.start(QString::fromStdString(qvtest::BinFolder() + "/Reports"), arguments);
        ASSERT_TRUE(reports_.waitForStarted(10000));
    }
    // The files in the temporary folder whose names begin with prefix.
    std::vector<std::string> PrintFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Waits up to ms for done, or for the program's end. Waiting on the
    // process is what tells QProcess that it ended.
    bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
        for (int waited = 0; waited < ms && !done(); waited += 50) {
            if (reports_.state() == QProcess::NotRunning || reports_.waitForFinished(50)) return done();
        }
        return done();
    }
    // Ends the program with SIGTERM; false when it did not end within 10 s.
    bool Terminate() {
        if (reports_.state() == QProcess::NotRunning) return true;
        reports_.terminate();
        if (reports_.waitForFinished(10000)) return true;
        reports_.kill();
        reports_.waitForFinished();
        return false;
    }
    // Waits, up to 20 s, for the program to end without being asked; a
    // program still running then is killed. QProcess learns of the end
    // only here, where it waits: its state() alone stays "Running".
    bool EndsOfItself() {
        if (reports_.waitForFinished(20000)) return true;
        reports_.kill();
        reports_.waitForFinished();
        return false;
    }
    std::string Boxes() const { return std::filesystem::exists(boxLog_) ? qvtest::ReadFile(boxLog_) : ""; }

    qvtest::TempDir dir_;
    const std::string temp_ = dir_ / "tmp";
    const std::string data_ = dir_ / "data";
    const std::string boxLog_ = dir_ / "boxes.log";
    // What the program writes goes to the test's own output unless a test
    // reads it.
    QProcess::ProcessChannelMode channels_ = QProcess::ForwardedChannels;
    QProcess reports_;
};

// The print file grows past the file-size limit: the write fails and is
// told instead of ending the program, the user gives the report up with
// Abort, and the program, with nothing left to show in caller-history
// mode, ends its own way; neither the print file nor a part of one stays
// behind.
TEST_F(ReportsRun, AFileSizeLimitFailsTheReportWithABoxAndLeavesNoFile) {
    Start({"5551234567"}, [] {
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_TRUE(WaitFor([this] { return !Boxes().empty(); })) << "no box told of the failed write";
    EXPECT_TRUE(EndsOfItself());
    EXPECT_EQ(reports_.exitStatus(), QProcess::NormalExit) << "ended by signal " << reports_.exitCode();
    EXPECT_EQ(reports_.exitCode(), 0);
    EXPECT_NE(Boxes().find("\tCritical\t"), std::string::npos) << Boxes();
    EXPECT_TRUE(PrintFiles().empty()) << PrintFiles().front();
}

// The print file stops growing at the file-size limit and the user gives
// the report up with Abort at the box of the failed write: the report ends
// there, without a box for each text that follows, and without its print
// file. (That the file goes at once, while the engine stands, the engine's
// own test shows: here the program ends right after.)
TEST_F(ReportsRun, AReportGivenUpAfterAFailedWriteLeavesNoPrintFile) {
    Start({"5551234567"}, [] {
        const rlimit limit{20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(WaitFor([this] { return !Boxes().empty(); })) << "no box told of the failed write";
    EXPECT_TRUE(EndsOfItself());
    EXPECT_EQ(reports_.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(PrintFiles().empty()) << PrintFiles().front();
    const std::string boxes = Boxes();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;
    EXPECT_EQ(boxes.rfind("Error\tAbortRetryIgnore\tCritical\tError 57: Device I/O error while writing the print file ", 0),
              0u)
        << boxes;
}

// SIGTERM while the preview shows: the preview closes, the report ends and
// the program with it, its print file deleted.
TEST_F(ReportsRun, SigtermDuringThePreviewEndsTheProgramAndDeletesItsPrintFile) {
    Start({"5551234567"});
    ASSERT_TRUE(WaitFor([this] {
        const auto files = PrintFiles();
        return !files.empty() && std::filesystem::file_size(temp_ + "/" + files.front()) > 100000;
    })) << "no print file";
    QThread::msleep(1500);  // the preview is up
    EXPECT_TRUE(Terminate()) << "SIGTERM did not end the program within 10 s";
    EXPECT_EQ(reports_.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(PrintFiles().empty()) << PrintFiles().front();
    EXPECT_EQ(Boxes(), "");
}

// The X server dies under Reports once its report's print file is written:
// the X libraries under Qt end the program with exit() from wherever it
// next talks to the server, so the print files go from the exit handler,
// main never returning and the statics being destroyed; the print file
// goes all the same, and nothing is used after it was freed.
TEST_F(ReportsRun, ALostXServerEndsTheProgramAndDeletesItsPrintFile) {
    qvtest::OwnXServer x;
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
    QProcessEnvironment onX;
    onX.insert("QT_QPA_PLATFORM", "xcb");
    onX.insert("DISPLAY", x.Display());
    // libxkbcommon reads a counted string with strndup, which the strict
    // string check takes for an overflow (as for every X test).
    onX.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS").remove(":strict_string_checks=1"));
    channels_ = QProcess::SeparateChannels;
    Start({"5551234567"}, nullptr, onX);
    ASSERT_TRUE(WaitFor([this] {
        const auto files = PrintFiles();
        return !files.empty() && std::filesystem::file_size(temp_ + "/" + files.front()) > 100000;
    })) << "no print file: " << reports_.readAllStandardError().toStdString();
    x.Kill();
    EXPECT_TRUE(EndsOfItself()) << "the lost X server did not end the program";
    const QByteArray errors = reports_.readAllStandardError();
    EXPECT_EQ(reports_.exitStatus(), QProcess::NormalExit) << "ended by signal " << reports_.exitCode();
    EXPECT_FALSE(errors.contains("AddressSanitizer")) << errors.toStdString();
    EXPECT_TRUE(PrintFiles().empty()) << PrintFiles().front();
}

// Where the program's descriptor on path stands in the file: its read
// position, or nothing while it has no such descriptor open.
std::optional<long long> ReadPosition(qint64 pid, const std::string& path) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        if (std::filesystem::read_symlink(entry.path(), error) != path) continue;
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + entry.path().filename().string());
        for (std::string key; info >> key;) {
            long long value = 0;
            info >> value;
            if (key == "pos:") return value;
        }
    }
    return std::nullopt;
}

// SIGTERM while the caller history walks a call log of half a million
// calls: Reports stops walking there and ends, without reading the log to
// its end first, and leaves no print file.
TEST_F(ReportsRun, SigtermDuringTheWalkOfABigLogEndsItThere) {
    const std::string log = data_ + "/CallLogs.txt";
    {
        std::ofstream out(log, std::ios::binary);
        const std::string call = "     (555) 987-6543 Olaf Brennt                              2   In     2:15 Yes   3 \r\n";
        for (int day = 1; day <= 28; ++day)
            for (int minute = 0; minute < 18000; ++minute) {
                char stamp[32];
                std::snprintf(stamp, sizeof stamp, "02/%02d/2024 %02d:%02dam", day, minute / 60 % 12 + 1, minute % 60);
                out << stamp << call;
            }
    }
    const auto size = static_cast<long long>(std::filesystem::file_size(log));
    Start({"5551234567"});
    const qint64 pid = reports_.processId();
    // The walk is under way: the log open, read less than halfway.
    ASSERT_TRUE(WaitFor([&] {
        const auto at = ReadPosition(pid, log);
        return at && *at > 0 && *at < size / 2;
    })) << "the walk was not seen under way";
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    // Followed until the program lets go of the log (or a minute passes).
    long long furthest = 0;
    QElapsedTimer following;
    following.start();
    for (std::optional<long long> at; (at = ReadPosition(pid, log)) && following.elapsed() < 60000;) {
        furthest = std::max(furthest, *at);
        QThread::usleep(500);
    }
    EXPECT_LT(furthest, size) << "the log was read to its end after SIGTERM";
    EXPECT_TRUE(EndsOfItself()) << "SIGTERM did not end the program";
    EXPECT_EQ(reports_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reports_.exitCode(), 0);
    EXPECT_TRUE(PrintFiles().empty()) << PrintFiles().front();
}

// What earlier runs of this user left, ended by a kill, goes at the next
// start: print files in the temporary folder, the chart and its
// part-written copies in the data folder. Others' files, links and other
// names stay.
TEST_F(ReportsRun, AStartRemovesWhatEarlierRunsOfThisUserLeft) {
    const std::vector<std::string> ours = {temp_ + "/VPRa1B2c3", data_ + "/Chart.bmp", data_ + "/Chart.bmp.x9Y8z7"};
    std::vector<std::string> kept = {temp_ + "/VPRa1B2c3d", temp_ + "/QVJa1B2c3", data_ + "/Chart.bmp.old",
                                     data_ + "/Chart.png"};
    for (const std::string& path : ours) qvtest::WriteFile(path, "left");
    for (const std::string& path : kept) qvtest::WriteFile(path, "kept");
    std::filesystem::create_symlink(data_ + "/Chart.png", temp_ + "/VPRlinked");
    kept.push_back(temp_ + "/VPRlinked");
    // Files of that shape that a program under way holds (another copy with
    // other folders, a tool using the print engine) are not left over.
    std::vector<int> held;
    for (const std::string& path : {temp_ + "/VPRh0ld3n", data_ + "/Chart.bmp.h0ld3n"}) {
        qvtest::WriteFile(path, "in use");
        held.push_back(::open(path.c_str(), O_RDWR | O_CLOEXEC));
        platform::HoldTemporary(held.back());
        kept.push_back(path);
    }
    if (::geteuid() == 0) {
        for (const std::string& path : {temp_ + "/VPRq7W6e5", data_ + "/Chart.bmp.Q7w6E5"}) {
            qvtest::WriteFile(path, "another user's");
            ASSERT_EQ(::chown(path.c_str(), 47103, 47100), 0);
            kept.push_back(path);
        }
    }
    Start({"h=Quorvane"});
    EXPECT_TRUE(WaitFor([&] {
        return std::none_of(ours.begin(), ours.end(), [](const std::string& p) { return std::filesystem::exists(p); });
    }));
    EXPECT_TRUE(Terminate());
    for (const std::string& path : ours) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& path : kept)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
    for (const int fd : held) ::close(fd);
}

}  // namespace
