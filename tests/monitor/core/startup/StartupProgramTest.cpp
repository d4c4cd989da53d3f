// The monitor program started as a user starts it, in a sandbox of its own:
// all-users data root, per-user folders, runtime folder and box log all in
// a temporary folder. The program ends right after its start-up.
#include "platform/SingleInstance.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each run its own temporary folders for the all-users data root, the per-user data and
// config folders, the home folder, the runtime folder and the box log. The data and old-folder
// paths are only made when a test asks for them.
class Sandbox {
public:
    Sandbox() {
        for (const auto& folder : {common, userData, config, home}) fs::create_directories(folder);
        fs::create_directories(runtime);
        // Under the XDG base directory rules, the runtime folder should be usable by its owner
        // alone.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    }

    void MakeDataFolder() const { fs::create_directories(data); }
    void MakeOldFolder() const { fs::create_directories(old); }

    int Run(const std::string& program = qvtest::BinFolder() + "/QuorvaneDrolm",
            const std::string& runtimeFolder = "") const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without display variables and with the offscreen Qt platform, the program opens no
        // window on the tester's screen.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        // An inherited list of scripted box answers would change what the program does; boxes are
        // logged to the sandbox file instead.
        env.remove("QUORVANE_MSGBOX_ANSWERS");
        const auto set = [&env](const char* name, const std::string& value) {
            env.insert(name, QString::fromStdString(value));
        };
        set("QT_QPA_PLATFORM", "offscreen");
        set("HOME", home);
        set("QUORVANE_COMMON_APPDATA", common);
        set("XDG_DATA_HOME", userData);
        set("XDG_CONFIG_HOME", config);
        set("XDG_RUNTIME_DIR", runtimeFolder.empty() ? runtime : runtimeFolder);
        set("QUORVANE_MSGBOX_LOG", boxes);
        set("QUORVANE_EXIT_AFTER_STARTUP", "1");
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QString::fromStdString(program), {});
        // Waits 60 s at most; a program still running is killed and reaped, and the test fails
        // with -1.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the monitor did not end";
            return -1;
        }
        // A crash also yields -1, so it never passes for an exit code.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The start-up log's lines without their time stamps; the creation time
    // of the call log reads "<now>".
    std::vector<std::string> StartupLines() const {
        // Text after the last CR LF is not returned as a line.
        const std::string text = qvtest::ReadFile(data + "/StartupLog.txt");
        static const std::regex stamp("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d  ");
        // Replaces the creation time in the call-log line, which depends on the real clock, so the
        // lines can be compared with constants.
        static const std::regex now("on \\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d\\d:\\d\\d [AP]M:");
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (auto end = text.find("\r\n"); end != std::string::npos;
             start = end + 2, end = text.find("\r\n", start)) {
            const std::string line = std::regex_replace(text.substr(start, end - start), stamp, "");
            lines.push_back(std::regex_replace(line, now, "on <now>:"));
        }
        return lines;
    }

    std::string Boxes() const { return qvtest::ReadFile(boxes); }
    // The per-user settings store the program writes under the config folder.
    std::string UserStore() const { return qvtest::ReadFile(config + "/Quorvane/Quorvane Verasco.ini"); }

    // Members are initialised in declaration order, so root must come first: every path below is
    // built from it.
    qvtest::TempDir root;
    std::string common = root / "common";
    // The all-users data folder the program expects; tests create it only when the case needs it.
    std::string data = common + "/Quorvane Software/Quorvane Verasco";
    std::string userData = root / "userdata";
    // The per-user folder of older runs, which start-up may copy from.
    std::string old = userData + "/Quorvane Verasco";
    std::string config = root / "config";
    std::string home = root / "home";
    std::string runtime = root / "run";
    std::string boxes = root / "boxes.log";
};

// The call-log creation line as StartupLines rewrites it.
const std::string kCreated = "Created Call Log File on <now>: File Attributes: Normal";

TEST(MonitorStartup, ASecondCopyEndsSilently) {
    Sandbox box;
    box.MakeDataFolder();
    // The running test's own runtime folder is needed, so that the child sees the instance lock
    // taken below.
    const char* ourRuntime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(ourRuntime, nullptr);
    platform::SingleInstance firstCopy("DrolmMut");
    ASSERT_TRUE(firstCopy.Acquired());
    // With the "DrolmMut" lock held here, the program exits with 0 before writing any start-up log
    // or showing any box.
    EXPECT_EQ(box.Run(qvtest::BinFolder() + "/QuorvaneDrolm", ourRuntime), 0);
    EXPECT_FALSE(fs::exists(box.data + "/StartupLog.txt"));
    EXPECT_FALSE(fs::exists(box.boxes));
}

TEST(MonitorStartup, AMissingDataFolderEndsAfterTheInstallerBoxAndCreatesNothing) {
    Sandbox box;
    // With no data folder the program shows one box and exits with 1.
    EXPECT_EQ(box.Run(), 1);
    // One box-log line holds title, buttons, icon, text with CR LF written as \r\n, and the
    // answer, separated by tabs.
    EXPECT_EQ(box.Boxes(),
              "Quorvane Verasco\tOK\tCritical\tInstaller program failed to create the data "
              "folder.\\r\\n" + box.data +
                  "\\r\\n\\r\\nPlease contact support with your OS version and\\r\\nyour "
                  "current logged on User permissions.\tOK\n");
    // Nothing is created under the data root, not even the missing data folder.
    EXPECT_TRUE(fs::is_empty(box.common));
}

TEST(MonitorStartup, AFolderWithDataStartsWithoutTheWizard) {
    Sandbox box;
    box.MakeDataFolder();
    qvtest::WriteFile(box.data + "/contacts.dat", "x");
    // A data folder with a file in it skips the wizard; the WaveFiles folder and an empty call log
    // are created.
    EXPECT_EQ(box.Run(), 0);
    const std::vector<std::string> expected = {
        " ",
        "Application Data Folder: " + box.data,
        "Application data folder not empty. found - contacts.dat",
        "Caller Logs: " + box.data + "/CallLogs.txt",
        kCreated,
    };
    EXPECT_EQ(box.StartupLines(), expected);
    EXPECT_TRUE(fs::is_directory(box.data + "/WaveFiles"));
    EXPECT_EQ(fs::file_size(box.data + "/CallLogs.txt"), 0u);
    EXPECT_FALSE(fs::exists(box.boxes));
}

// A rewrite of the call log cut short by a kill left its temporary file:
// the next start removes it, and only it. Another user's (that user's
// monitor may be rewriting now), a link, and names of another shape stay.
TEST(MonitorStartup, TheCallLogsLeftRewriteOfThisUserIsRemovedAndNothingElse) {
    Sandbox box;
    box.MakeDataFolder();
    qvtest::WriteFile(box.data + "/contacts.dat", "x");
    qvtest::WriteFile(box.data + "/CallLogs.txt", "");
    // This leftover has a six-character suffix and this user as owner, so it is removed; seven-
    // and four-character suffixes, another base name and a link are all kept.
    const std::string ours = box.data + "/CallLogs.txt.a1B2c3";
    qvtest::WriteFile(ours, "half a rewrite");
    std::vector<std::string> kept = {box.data + "/CallLogs.txt.kept", box.data + "/CallLogs.txt.a1B2c3d",
                                     box.data + "/Notes.txt.a1B2c3"};
    for (const std::string& path : kept) qvtest::WriteFile(path, "not a left rewrite");
    qvtest::TempDir outside;
    const std::string target = outside / "target";
    qvtest::WriteFile(target, "elsewhere");
    fs::create_symlink(target, box.data + "/CallLogs.txt.Zz9Yy8");
    kept.push_back(box.data + "/CallLogs.txt.Zz9Yy8");
    // Handing a file to another owner needs root, so this case runs only then.
    if (::geteuid() == 0) {
        const std::string theirs = box.data + "/CallLogs.txt.Qq7Ww6";
        qvtest::WriteFile(theirs, "another user's rewrite under way");
        // Any owner other than the one running the test will do.
        ASSERT_EQ(::chown(theirs.c_str(), 47103, 47100), 0);
        kept.push_back(theirs);
    }
    EXPECT_EQ(box.Run(), 0);
    EXPECT_FALSE(fs::exists(ours));
    // symlink_status makes the link count as present even if it is not followed.
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    EXPECT_EQ(qvtest::ReadFile(target), "elsewhere");
}

TEST(MonitorStartup, AFirstRunStartsTheWizardAndWaitsForIt) {
    Sandbox box;
    box.MakeDataFolder();
    // The program finds the wizard beside itself, so it runs from a copy.
    const std::string program = box.root / "program";
    fs::create_directories(program);
    // The program looks for the wizard beside itself, so it runs from a copy placed next to the
    // scripted wizard.
    fs::copy_file(qvtest::BinFolder() + "/QuorvaneDrolm", program + "/QuorvaneDrolm");
    // The script sleeps, appends a line to the start-up log and writes the lower-case settings
    // file; "wizard ran" falling between the program's lines shows the program waited for it.
    qvtest::WriteFile(program + "/Wizard",
                      "#!/bin/sh\n"
                      "sleep 0.3\n"
                      "data=\"$QUORVANE_COMMON_APPDATA/Quorvane Software/Quorvane Verasco\"\n"
                      "printf 'wizard ran\\r\\n' >> \"$data/StartupLog.txt\"\n"
                      "printf '[Ports]\\r\\nActiveLines=2\\r\\n' > \"$data/quorvane.ini\"\n");
    ::chmod((program + "/Wizard").c_str(), 0755);
    // A wave file beside the program; the run moves it into the data folder's WaveFiles.
    qvtest::WriteFile(program + "/ring.wav", "RIFF");

    EXPECT_EQ(box.Run(program + "/QuorvaneDrolm"), 0);
    const std::vector<std::string> expected = {
        " ",
        "Application Data Folder: " + box.data,
        "Startup running Wizard - no existing data found",
        "wizard ran",
        "Caller Logs: " + box.data + "/CallLogs.txt",
        kCreated,
    };
    EXPECT_EQ(box.StartupLines(), expected);
    EXPECT_EQ(qvtest::ReadFile(box.data + "/WaveFiles/ring.wav"), "RIFF");
    EXPECT_FALSE(fs::exists(program + "/ring.wav"));
    // The wizard's spelling of the settings file is the one file.
    EXPECT_FALSE(fs::exists(box.data + "/Quorvane.ini"));
    // The question stays open until an old folder turns up.
    EXPECT_EQ(box.UserStore().find("AllUsers"), std::string::npos);
}

TEST(MonitorStartup, TheOldFolderIsCopiedOnceAndItsStartupLogNotAtAll) {
    Sandbox box;
    box.MakeDataFolder();
    box.MakeOldFolder();
    qvtest::WriteFile(box.old + "/a.txt", "first");
    qvtest::WriteFile(box.old + "/Quorvane.ini", "[Ports]\r\nActiveLines=8\r\n");
    qvtest::WriteFile(box.old + "/c.DAT", "contacts");
    qvtest::WriteFile(box.old + "/StartupLog.txt", "an older run\r\n");

    // The old folder holds four files, but only three are copied: its StartupLog.txt stays behind.
    EXPECT_EQ(box.Run(), 0);
    const std::vector<std::string> expected = {
        " ",
        "Application Data Folder: " + box.data,
        "Found old data folder. " + box.old,
        "Startup moving old data files to new location.",
        "3 files copied to " + box.data + "/",
        kCreated,
    };
    EXPECT_EQ(box.StartupLines(), expected);
    EXPECT_EQ(qvtest::ReadFile(box.data + "/a.txt"), "first");
    EXPECT_EQ(qvtest::ReadFile(box.data + "/Quorvane.ini"), "[Ports]\r\nActiveLines=8\r\n");
    EXPECT_EQ(qvtest::ReadFile(box.data + "/c.DAT"), "contacts");
    // The copy is recorded in the user store as AllUsers=1.
    EXPECT_NE(box.UserStore().find("AllUsers=1"), std::string::npos);

    // Later starts skip the data-folder question and copy nothing.
    qvtest::WriteFile(box.old + "/a.txt", "second");
    // The second run copies nothing, so the changed a.txt never reaches the data folder, and the
    // log reads as after the first run.
    EXPECT_EQ(box.Run(), 0);
    EXPECT_EQ(box.StartupLines(), expected);
    EXPECT_EQ(qvtest::ReadFile(box.data + "/a.txt"), "first");
}

TEST(MonitorStartup, AnOldFolderBesideExistingDataIsNotCopied) {
    Sandbox box;
    box.MakeDataFolder();
    box.MakeOldFolder();
    qvtest::WriteFile(box.data + "/contacts.dat", "new");
    qvtest::WriteFile(box.old + "/a.txt", "old");
    // Existing data in the new folder stops the copy, yet AllUsers=1 is still recorded.
    EXPECT_EQ(box.Run(), 0);
    const std::vector<std::string> expected = {
        " ",
        "Application Data Folder: " + box.data,
        "Found old data folder. " + box.old,
        "Application data folder not empty. found - contacts.dat",
        "Found data in Application data folder - not copying old data.",
        kCreated,
    };
    EXPECT_EQ(box.StartupLines(), expected);
    EXPECT_FALSE(fs::exists(box.data + "/a.txt"));
    EXPECT_NE(box.UserStore().find("AllUsers=1"), std::string::npos);
}

}  // namespace
