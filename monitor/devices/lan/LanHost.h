#pragma once
// What LAN sharing does to the rest of the monitor: the settings it reads
// (and the two sharing switches it may turn off), the call pipeline it
// feeds with the server's calls, the phonebook and call log it switches to
// the server's, the first status-bar panel and the logs. The main window
// installs its own.
#include "monitor/devices/LineCallState.h"

#include <cstdint>
#include <string>

namespace lan {

struct ReceivedCall;
struct CompletedCall;

class LanHost {
public:
    virtual ~LanHost() = default;

    // [Network] NetServer (the integer), NetClient, SharePhonebook,
    // ShareLogs; [Debug] Network; the unit is an Ethernet one.
    virtual int NetServer() const = 0;
    virtual bool NetClient() const = 0;
    virtual bool SharePhonebook() const = 0;
    virtual bool ShareLogs() const = 0;
    virtual bool DebugNetwork() const = 0;
    virtual bool IsEthernet() const = 0;
    // Turns both sharing switches off for the rest of the run.
    virtual void StopSharing() = 0;
    // The main window is unloading: nothing heard is handled any more.
    virtual bool Closing() const = 0;

    // The data folder; its network name ("\\server\share", "" when it is
    // not shared); the folder where this PC mounts the server's share.
    virtual std::string DataPath() const = 0;
    virtual std::string SharedAs() const = 0;
    virtual std::string ShareMount() const = 0;

    // The server's calls, run through this PC's own pipeline as calls that
    // came from the LAN.
    virtual void CallReceived(const ReceivedCall& call) = 0;
    virtual void CallComplete(const CompletedCall& call) = 0;
    virtual void CallStateChange(int line, devices::CallStateCode state) = 0;
    // A call of the server's that the server will never complete (it said
    // goodbye, or it reported the line idle without completing the call):
    // completed as the server would have, and logged even where this PC
    // shares the server's call log, where no other PC's line of it may be.
    // logMark: the call log's size when this PC first heard of the call.
    virtual void CallLost(const CompletedCall& call, std::int64_t logMark) = 0;
    // The size of the call log this PC uses (0 for none yet).
    virtual std::int64_t CallLogSize() const = 0;
    // "CLOSEDBX" or "OPENDBXX" of another PC, as the datagram reads.
    virtual void PhonebookNotice(const std::string& notice) = 0;
    // The phonebook at path from now on (the open one closed first).
    virtual void UsePhonebook(const std::string& path) = 0;
    // The call log at path from now on, and the list reloaded from it.
    virtual void UseCallLog(const std::string& path) = 0;

    // The first status-bar panel, through the status holder, shown at once.
    virtual void ShowStatus(const std::string& text) = 0;
    // "Server.log" or "Client.log"; "ErrorLog.txt".
    virtual void WriteNetLog(const std::string& text) = 0;
    virtual void WriteErrorLog(const std::string& text) = 0;
    // The folder in the desktop's file manager.
    virtual void ShowFolderProperties(const std::string& path) = 0;
    // One datagram through the Ethernet units' socket (a PC with an
    // Ethernet unit tells the other PCs there).
    virtual void SendThroughUnits(const std::string& datagram) = 0;
};

}  // namespace lan
