#pragma once
// An X server of the test's own (Xvfb on a free display), beside the
// script's desktop: for a desktop of another shape, or one to be killed
// under a program on it.
#include <QProcess>
#include <QString>

namespace qvtest {

class OwnXServer {
public:
    OwnXServer();
    ~OwnXServer() { Kill(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Its display name (":N"), "" when the server did not start.
    QString Display() const { return display_; }
    // Kills the server and waits for its end; its clients lose their
    // connection.
    void Kill();

private:
    QProcess server_;
    QString display_;
};

}  // namespace qvtest
