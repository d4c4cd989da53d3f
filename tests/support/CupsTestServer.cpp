/*
 * Runs a private cupsd for tests and reads back the jobs it prints. The constructor writes the
 * whole configuration into a temporary folder, then starts cupsd and waits for its socket. Only
 * after that does it point CUPS_SERVER at the socket. WriteConfiguration must come before Start,
 * because cupsd reads those files when it starts. The destructor stops the daemon and sets
 * CUPS_SERVER back to the value seen at construction. Jobs lists the PDF files the backend leaves
 * in the out folder, and WaitForJobs polls it. RunCommand is a separate helper that captures a
 * program's standard output.
 */
#include "tests/support/CupsTestServer.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so children inherit this process's environment, CUPS_SERVER included.
extern char** environ;

namespace qvtest {

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kCupsLibrary = "/usr/lib/cups";

// Binding port 0 on loopback lets the kernel choose a free port, which getsockname reads back. The
// result is 0 if binding or reading fails.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Succeeds once cupsd listens on its local socket. The zeroed address and a copy of at most size-1
// bytes keep sun_path terminated.
bool Accepts(const std::string& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

void Make(const std::string& folder) { std::filesystem::create_directories(folder); }

// A PPD file for a queue that takes PDF as it is, with the sheets named and
// a quarter inch (18 points) out of reach on every side.
std::string SheetPpd(const TestQueue& queue) {
    struct Sheet {
        const char* name;
        const char* title;
        int width, height;  // points
    };
    static const Sheet kSheets[] = {{"Letter", "US Letter", 612, 792}, {"A4", "A4", 595, 842}};
    std::string sizes, regions, areas, dimensions;
    // Sheets are taken in the order the queue names them. A name not in kSheets adds nothing.
    for (const std::string& wanted : queue.sheets) {
        for (const Sheet& sheet : kSheets) {
            if (wanted != sheet.name) continue;
            const std::string key = std::string(sheet.name) + "/" + sheet.title + ": ";
            const std::string dims = std::to_string(sheet.width) + " " + std::to_string(sheet.height);
            const std::string setup = "\"<</PageSize[" + dims + "]/ImagingBBox null>>setpagedevice\"\n";
            sizes += "*PageSize " + key + setup;
            regions += "*PageRegion " + key + setup;
            // For Letter, 612 by 792 points, this gives "18 18 594 774".
            areas += "*ImageableArea " + key + "\"18 18 " + std::to_string(sheet.width - 18) + " " +
                     std::to_string(sheet.height - 18) + "\"\n";
            dimensions += "*PaperDimension " + key + "\"" + dims + "\"\n";
        }
    }
    // The default sheet is written as given, whether or not it is among the sheets.
    const std::string& def = queue.defaultSheet;
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"QVSHEET.PPD\"\n"
           "*Manufacturer: \"Quorvane\"\n*Product: \"(Test Printer)\"\n"
           "*ModelName: \"Quorvane Test Printer\"\n*ShortNickName: \"Quorvane Test Printer\"\n"
           "*NickName: \"Quorvane Test Printer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
           "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
           "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 -\"\n"
           "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
           "*DefaultPageSize: " + def + "\n" + sizes + "*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
           "*DefaultPageRegion: " + def + "\n" + regions + "*CloseUI: *PageRegion\n"
           "*DefaultImageableArea: " + def + "\n" + areas +
           "*DefaultPaperDimension: " + def + "\n" + dimensions;
}

}  // namespace

// Runs argv[0] through PATH with standard output into a pipe. It reads until end of file, then
// reaps the child; standard error is not captured.
std::string RunCommand(const std::vector<std::string>& argv, int* exitCode) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // The child must not hold the read end open.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string out;
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = -1;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    // The exit code is -1 when the spawn failed or the child did not exit normally, for example
    // when it was killed by a signal.
    if (exitCode != nullptr) *exitCode = spawned == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

CupsTestServer::CupsTestServer(std::vector<TestQueue> queues) {
    if (const char* server = std::getenv("CUPS_SERVER")) previousServer_ = server;
    // Without cupsd only why_ is set; running() stays false and CUPS_SERVER is untouched.
    if (::access(kCupsd, X_OK) != 0) {
        why_ = std::string(kCupsd) + " is not installed (Debian package cups-daemon)";
        return;
    }
    WriteConfiguration(queues);
    // If Start fails, CUPS_SERVER is left as it was.
    if (!Start()) return;
    ::setenv("CUPS_SERVER", (dir_ / "cups.sock").c_str(), 1);
    // The client library keeps the server it used last.
    cupsSetServer(nullptr);
}

CupsTestServer::~CupsTestServer() {
    // SIGTERM first, then up to 100 polls 50 ms apart (five seconds). After that SIGKILL, and a
    // blocking wait reaps the process.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ::setenv("CUPS_SERVER", previousServer_.c_str(), 1);
    cupsSetServer(nullptr);
}

void CupsTestServer::WriteConfiguration(const std::vector<TestQueue>& queues) {
    const std::string& root = dir_.path();
    // Folders that cupsd.conf and cups-files.conf name below.
    for (const char* sub : {"conf/ppd", "spool", "cache", "state", "tmp", "log", "out", "bin/backend"})
        Make(root + "/" + sub);
    // The server's own programs, plus the test backend.
    for (const char* sub : {"daemon", "notifier", "filter", "cgi-bin", "monitor"}) {
        // Links to the system's program folders let cupsd find its helpers under ServerBin; an
        // empty folder stands in where one is absent.
        const std::string target = std::string(kCupsLibrary) + "/" + sub;
        if (std::filesystem::exists(target))
            std::filesystem::create_directory_symlink(target, root + "/bin/" + sub);
        else
            Make(root + "/bin/" + sub);
    }
    // Mode 0700: a server running as root runs the backend as root, so it
    // may write into this folder; any other server runs it as its own user.
    WriteFile(root + "/bin/backend/qvspool", DataFile("printing/qvspool"));
    std::filesystem::permissions(root + "/bin/backend/qvspool", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // QvTest and QvRefusing share a PPD offering Letter and A4, with A4 as default.
    const TestQueue a4{kQueue, {"Letter", "A4"}, "A4"};
    WriteFile(root + "/conf/ppd/QvTest.ppd", SheetPpd(a4));
    WriteFile(root + "/conf/ppd/QvRefusing.ppd", SheetPpd(a4));

    // The port must be known before cupsd.conf is written.
    port_ = FreePort();
    // cupsd listens on the loopback port and on a socket in the folder. Every location and
    // operation is allowed.
    WriteFile(root + "/conf/cupsd.conf",
              "Listen 127.0.0.1:" + std::to_string(port_) + "\nListen " + root + "/cups.sock\n"
              "LogLevel warn\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
    WriteFile(root + "/conf/cups-files.conf",
              "ServerRoot " + root + "/conf\nServerBin " + root + "/bin\nRequestRoot " + root +
                  "/spool\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nTempDir " +
                  root + "/tmp\nDataDir /usr/share/cups\nAccessLog " + root +
                  "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " + root +
                  "/log/page_log\nPrintcap " + root + "/printcap\nFileDevice No\n");
    // If any requested queue asks to be default, QvTest is written as a plain Printer.
    const bool othersDefault = std::any_of(queues.begin(), queues.end(),
                                           [](const TestQueue& q) { return q.serverDefault; });
    // Every queue sends its jobs to the qvspool backend with the out folder as its target. Only
    // the accepting flag and the default marker differ.
    const auto entry = [&](const std::string& name, bool isDefault, bool accepting) {
        const std::string kind = isDefault ? "DefaultPrinter" : "Printer";
        return "<" + kind + " " + name + ">\nDeviceURI qvspool:" + root + "/out\nState Idle\nAccepting " +
               (accepting ? "Yes" : "No") + "\nShared No\n</" + kind + ">\n";
    };
    // QvRefusing is written with Accepting No.
    std::string printers = entry(kQueue, !othersDefault, true) + entry(kRefusingQueue, false, false);
    for (const TestQueue& queue : queues) {
        WriteFile(root + "/conf/ppd/" + queue.name + ".ppd", SheetPpd(queue));
        printers += entry(queue.name, queue.serverDefault, true);
    }
    WriteFile(root + "/conf/printers.conf", printers);
    // printers.conf is made readable and writable by its owner only (0600).
    std::filesystem::permissions(root + "/conf/printers.conf",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
}

// cupsd runs in the foreground (-F), so pid_ is the daemon itself and can be waited on. Its output
// goes to log/cupsd.out.
bool CupsTestServer::Start() {
    const std::string root = dir_.path();
    const std::string conf = root + "/conf/cupsd.conf";
    const std::string files = root + "/conf/cups-files.conf";
    const std::string log = root + "/log/cupsd.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> argv = {kCupsd, "-F", "-c", conf, "-s", files};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, kCupsd, &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        why_ = "cupsd could not be started";
        return false;
    }
    // Polls the socket up to 200 times, 50 ms apart (ten seconds). It stops early if cupsd has
    // exited.
    for (int i = 0; i < 200; ++i) {
        if (Accepts(root + "/cups.sock")) return true;
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Both logs go into why_, so a test that skips can say why.
    why_ = "cupsd did not come up: " + ReadFile(log) + ReadFile(root + "/log/error_log");
    // A result of 0 means cupsd is still running: it is killed and reaped.
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    // With pid_ at -1, running() is false and the destructor has nothing to stop.
    pid_ = -1;
    return false;
}

std::vector<std::string> CupsTestServer::Jobs() const {
    std::vector<std::pair<int, std::string>> numbered;
    std::error_code ignored;
    // A missing out folder sets the error code and yields an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "out", ignored)) {
        const std::string name = entry.path().filename().string();
        // Takes names that start with "job-", end with ".pdf" and are longer than eight
        // characters. atoi reads the job number after "job-".
        if (name.rfind("job-", 0) == 0 && name.size() > 8 && name.compare(name.size() - 4, 4, ".pdf") == 0)
            numbered.emplace_back(std::atoi(name.c_str() + 4), entry.path().string());
    }
    // Sorting by number puts job-9.pdf before job-10.pdf, which a name sort would reverse.
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> files;
    for (const auto& [n, path] : numbered) files.push_back(path);
    return files;
}

std::vector<std::string> CupsTestServer::WaitForJobs(std::size_t count, int timeoutMs) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::string> jobs = Jobs();
    // Returns as soon as count files exist. At the deadline it returns what there is, possibly
    // fewer; a count of 0 returns at once.
    while (jobs.size() < count && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        jobs = Jobs();
    }
    return jobs;
}

}  // namespace qvtest
