/*
 * Builds labs of one or two network namespaces, each kept alive by a long-lived holder process and
 * entered with nsenter. Make first checks the tools, then probes whether a plain unshare works,
 * and otherwise falls back to a user namespace (unshare -r). That choice, kept in userNamespace_,
 * shapes every command built afterwards. AddHost starts each holder, and Join wires the veth pair
 * from host 0. Start and Run put Enter's prefix before their commands, and the destructor ends
 * started programs before the holders, last host first.
 */
#include "tests/support/NetLab.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

namespace qvtest {
namespace {

constexpr const char* kLabAddresses[] = {"10.77.0.1", "10.77.0.2"};
constexpr const char* kLinks[] = {"qv0", "qv1"};

// Every process the lab starts dies with the test process, even when the
// test crashes: no namespace outlives it.
void DieWithParent(QProcess& process) {
    // The modifier runs in the forked child before exec, so the program that is exec'd keeps the
    // request for SIGKILL when its parent goes.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Returns the exit code of a normal exit. It returns -1 when the program could not start, ran past
// timeoutMs (it is then killed) or ended by a signal. output gets stdout and stderr merged, or the
// start error.
int RunQuiet(const QStringList& command, std::string* output, int timeoutMs) {
    QProcess process;
    DieWithParent(process);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.front(), command.mid(1));
    if (!process.waitForStarted(5000)) {
        if (output) *output = command.front().toStdString() + ": " + process.errorString().toStdString();
        return -1;
    }
    const bool finished = process.waitForFinished(timeoutMs);
    // Output is read before any kill, so whatever a timed-out command printed is still reported.
    if (output) *output = process.readAll().toStdString();
    if (!finished) {
        process.kill();
        process.waitForFinished(1000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The tool's full path: the programs started in a host get the test's own
// environment, whose PATH need not hold the system's folders.
QString Tool(const char* program) {
    // Only these four folders are searched; the result is empty when none holds the program, which
    // Make reports as the tool missing.
    return QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
}

}  // namespace

std::unique_ptr<NetLab> NetLab::Make(int hosts, std::string& whyNot) {
    if (hosts < 1 || hosts > 2) {
        whyNot = "a lab has one or two hosts";
        return nullptr;
    }
    // Every tool is checked up front, so a missing one gives a skip reason that names it instead
    // of a failure deep inside AddHost.
    for (const char* program : {"unshare", "nsenter", "ip", "sh", "sleep", "true"}) {
        if (Tool(program).isEmpty()) {
            whyNot = std::string("no network namespaces here: ") + program +
                     " is missing (scripts/install-deps.sh installs it)";
            return nullptr;
        }
    }
    std::unique_ptr<NetLab> lab(new NetLab);
    std::string probe;
    // A plain unshare -n needs privilege. Without it, -r maps the caller to root in a new user
    // namespace, which may still create the network namespace. When both probes fail, both outputs
    // go into whyNot.
    if (RunQuiet({Tool("unshare"), "-n", Tool("true")}, &probe, 5000) != 0) {
        std::string userProbe;
        if (RunQuiet({Tool("unshare"), "-r", "-n", Tool("true")}, &userProbe, 5000) != 0) {
            whyNot = "no network namespaces here (no privilege and no user namespaces): " + probe + userProbe;
            return nullptr;
        }
        lab->userNamespace_ = true;
    }
    for (int i = 0; i < hosts; ++i)
        if (!lab->AddHost(whyNot)) return nullptr;
    // With one host nothing is joined, and its address stays 127.0.0.1.
    if (hosts == 2 && !lab->Join(whyNot)) return nullptr;
    return lab;
}

NetLab::~NetLab() {
    // Started programs are ended before any holder: SIGTERM first, then SIGKILL if one outlives 3
    // s.
    for (auto& process : processes_) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    // Holders end in reverse order of making; in a user-namespace lab the second host was made
    // inside the first one's user namespace.
    for (auto it = hosts_.rbegin(); it != hosts_.rend(); ++it) {
        it->holder->kill();
        it->holder->waitForFinished(3000);
    }
}

// The command prefix that runs a program inside the host's namespace.
QStringList NetLab::Enter(int host) const {
    // at() throws std::out_of_range for a host index beyond the lab.
    const QString pid = QString::number(hosts_.at(static_cast<std::size_t>(host)).holder->processId());
    // Here the network namespace belongs to the holder's user namespace, so that one is joined
    // too; --preserve-credentials keeps nsenter from changing uid and gid on entry.
    if (userNamespace_) return {Tool("nsenter"), "-t", pid, "-U", "-n", "--preserve-credentials", "--"};
    return {Tool("nsenter"), "-t", pid, "-n", "--"};
}

// A namespace kept alive by a sleeping shell. The second one of a user
// namespace is made inside the first one's user namespace, so its root may
// move the veth between them.
bool NetLab::AddHost(std::string& whyNot) {
    QStringList command;
    if (userNamespace_ && !hosts_.empty())
        command = {Tool("nsenter"), "-t", QString::number(hosts_[0].holder->processId()), "-U",
                   "--preserve-credentials", "--", Tool("unshare"), "-n", "--"};
    else if (userNamespace_)
        command = {Tool("unshare"), "-r", "-n", "--"};
    else
        command = {Tool("unshare"), "-n", "--"};
    // The paths of ip and sleep arrive as $0 and $1, so the script needs no PATH. exec replaces
    // the shell with sleep, so the holder's pid stays the one that Enter targets.
    command += {Tool("sh"), "-c", "\"$0\" link set lo up && echo ready && exec \"$1\" infinity", Tool("ip"),
                Tool("sleep")};

    Host host;
    host.holder = std::make_unique<QProcess>();
    DieWithParent(*host.holder);
    host.holder->setProcessChannelMode(QProcess::MergedChannels);
    host.holder->start(command.front(), command.mid(1));
    std::string said;
    // Reads until "ready" appears or 5 s pass with no new output. The holder's exit also ends the
    // loop, and said then holds what it printed before failing.
    while (host.holder->waitForReadyRead(5000)) {
        said += host.holder->readAll().toStdString();
        if (said.find("ready") != std::string::npos) break;
    }
    if (said.find("ready") == std::string::npos) {
        whyNot = "could not make a network namespace: " + said;
        host.holder->kill();
        host.holder->waitForFinished(1000);
        return false;
    }
    // Loopback until Join gives the host a lab address.
    host.address = "127.0.0.1";
    hosts_.push_back(std::move(host));
    return true;
}

bool NetLab::Join(std::string& whyNot) {
    const QString peer = QString::number(hosts_[1].holder->processId());
    std::string output;
    // Runs in host 0: both ends are made there, and qv1 moves at once into the namespace of host
    // 1's holder, named by its pid.
    const QStringList veth{Tool("ip"), "link", "add", kLinks[0], "type", "veth", "peer", "name", kLinks[1], "netns", peer};
    if (Run(0, veth, &output) != 0) {
        whyNot = "could not join the namespaces: " + output;
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        const QString link = kLinks[i];
        const QString address = QString(kLabAddresses[i]) + "/24";
        const QString ip = Tool("ip");
        // For host i, link qv<i> gets address 10.77.0.<i+1>/24, is set up, and takes the default
        // route; a failing step reports its full command line.
        for (const QStringList& step : {QStringList{ip, "addr", "add", address, "dev", link},
                                        QStringList{ip, "link", "set", link, "up"},
                                        QStringList{ip, "route", "add", "default", "dev", link}}) {
            if (Run(i, step, &output) != 0) {
                whyNot = "could not set up the lab's network: " + step.join(' ').toStdString() + ": " + output;
                return false;
            }
        }
        // The lab address is recorded only after all three steps succeeded.
        hosts_[static_cast<std::size_t>(i)].address = kLabAddresses[i];
    }
    return true;
}

QProcess& NetLab::Start(int host, const std::string& program, const QStringList& args,
                        const QProcessEnvironment& env, QProcess::ProcessChannelMode channels,
                        const std::function<void()>& inChild) {
    auto process = std::make_unique<QProcess>();
    // The death signal is set first, then inChild runs. Both happen in the child before nsenter is
    // exec'd, and so before the child enters the host.
    if (inChild)
        process->setChildProcessModifier([inChild] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            inChild();
        });
    else
        DieWithParent(*process);
    process->setProcessChannelMode(channels);
    process->setProcessEnvironment(env);
    const QStringList command = Enter(host) + QStringList{QString::fromStdString(program)} + args;
    process->start(command.front(), command.mid(1));
    // The lab owns the process. Only the unique_ptr moves into the vector, so the returned
    // reference stays valid for the lab's lifetime.
    processes_.push_back(std::move(process));
    return *processes_.back();
}

int NetLab::Run(int host, const QStringList& command, std::string* output, int timeoutMs) {
    return RunQuiet(Enter(host) + command, output, timeoutMs);
}

int NetLab::RunThisTestInside(int host, QProcessEnvironment env, std::string* output, int timeoutMs) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name joined by a dot form a gtest filter that selects exactly this test in
    // the child.
    const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
    env.insert("QV_NETLAB_INSIDE", "1");
    // /proc/self/exe resolves to this running test binary, so the child runs the same build.
    QProcess& self = Start(host, QFileInfo("/proc/self/exe").canonicalFilePath().toStdString(),
                           {QString::fromStdString("--gtest_filter=" + filter)}, env, QProcess::MergedChannels);
    if (!self.waitForStarted(5000)) return -1;
    const bool finished = self.waitForFinished(timeoutMs);
    if (output) *output = self.readAll().toStdString();
    // A process that ran past timeoutMs is left running here; the lab's destructor ends it.
    if (!finished) return -1;
    return self.exitStatus() == QProcess::NormalExit ? self.exitCode() : -1;
}

// Only the variable's presence counts, not its value.
bool NetLab::Inside() { return std::getenv("QV_NETLAB_INSIDE") != nullptr; }

}  // namespace qvtest
