#include "tests/support/OwnXServer.h"

#include <QByteArray>

namespace qvtest {

OwnXServer::OwnXServer() {
    // The server picks a free display and writes its number when it is
    // ready for clients.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(20000)) number += server_.readAllStandardOutput();
    if (number.contains('\n')) display_ = ":" + QString::fromLatin1(number.trimmed());
}

void OwnXServer::Kill() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.kill();
    server_.waitForFinished(10000);
}

}  // namespace qvtest
