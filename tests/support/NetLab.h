#pragma once
// Private networks for tests that speak UDP as the office's PCs and units
// do, broadcasts included, without one datagram reaching the machine's own
// network. Each host of a lab is a fresh network namespace: with one host,
// only its loopback is up; with two, a veth pair joins them, the first at
// 10.77.0.1/24 and the second at 10.77.0.2/24, each with its default route
// over the pair, so a broadcast to 255.255.255.255 reaches the other host
// (and comes back to the sender) and goes nowhere else. Every lab has its
// own namespaces, so labs of tests running at once never meet.
//
//     std::string why;
//     auto lab = qvtest::NetLab::Make(2, why);
//     if (!lab) GTEST_SKIP() << why;
//     QProcess& units = lab->Start(1, simulator, {"--ethernet"}, env);
//     QProcess& monitor = lab->Start(0, monitorPath, {}, env);
//
// Making namespaces needs root or unprivileged user namespaces (then the
// hosts run as root of a user namespace of their own); where neither works
// Make says why, and the test skips.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

class NetLab {
public:
    // hosts: 1 or 2. Null, with whyNot said, when no namespace can be made.
    static std::unique_ptr<NetLab> Make(int hosts, std::string& whyNot);
    // Ends every process still running in the lab, then its namespaces.
    ~NetLab();
    NetLab(const NetLab&) = delete;
    NetLab& operator=(const NetLab&) = delete;

    int HostCount() const { return static_cast<int>(hosts_.size()); }
    // The host's address on the lab's network (127.0.0.1 alone).
    const std::string& Address(int host) const { return hosts_.at(static_cast<std::size_t>(host)).address; }

    // Starts program inside the host with exactly env; the lab keeps the
    // process and ends it with itself when it still runs. inChild, when
    // given, runs in the child before it enters the host (HeldWrites).
    QProcess& Start(int host, const std::string& program, const QStringList& args,
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                    QProcess::ProcessChannelMode channels = QProcess::SeparateChannels,
                    const std::function<void()>& inChild = {});
    // Runs a command inside the host to its end: its exit code, -1 when it
    // did not end within timeoutMs; stdout and stderr in output.
    int Run(int host, const QStringList& command, std::string* output = nullptr, int timeoutMs = 10000);

    // Runs the test that calls it once more, in a process of its own inside
    // the host (the same test binary, only this test, env plus
    // QV_NETLAB_INSIDE=1); its exit code, its output in output.
    int RunThisTestInside(int host, QProcessEnvironment env, std::string* output, int timeoutMs = 60000);
    // True in the process RunThisTestInside started.
    static bool Inside();

private:
    struct Host {
        std::unique_ptr<QProcess> holder;  // keeps the namespace alive
        std::string address;
    };
    NetLab() = default;
    QStringList Enter(int host) const;
    bool AddHost(std::string& whyNot);
    bool Join(std::string& whyNot);

    bool userNamespace_ = false;
    std::vector<Host> hosts_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace qvtest
