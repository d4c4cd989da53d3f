#pragma once
// The download of the calls a unit stored while no PC listened, as the
// main window runs it: the request to the unit, the unit's records turned
// into call-log lines (processing) or caller-list rows (view only), the
// unit's memory erased once every call is in the log, and the choice at
// start between a download and a reload of the call history.
#include <QObject>

class QTimer;

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mainwindow {
class fMain;
}

namespace historywindow {

class StoredCallDownload final : public QObject {
    Q_OBJECT
public:
    // The window's one download state, made on first use.
    static StoredCallDownload& Of(mainwindow::fMain& window);

    // Asks the unit for its stored calls; false when this PC has no unit
    // that stores calls (an Ethernet Whozz Calling 2, or a serial unit on
    // a port of this PC) or its port is not open, so no records will come.
    bool DownloadStoredCalls(bool viewOnly);
    // The driver's CallLogs event: the unit's records, "" when it had none.
    void CallLogs(std::string& logArray);
    void ProcessStoredCalls(std::string& logArray);
    // At the main window's load: a download when [Ports] DownLoad asks for
    // one on a unit that stores calls, else the call history.
    void LoadCallsAtStartup();
    // The download under way only lists the calls.
    bool DownloadViewOnly = false;
    // The call-log window was opened for a debug download.
    bool LogDebugging = false;

    // A unit may pause in its download for longer than the quiet that ends
    // it and send the rest of its calls afterwards: the erase waits until
    // the unit has sent no stored call for this long.
    static constexpr int kEraseSettleMs = 8000;
    // Reads that confirm a download before the unit is erased; a unit that
    // still has calls the log lacks after so many keeps its memory.
    static constexpr int kMostConfirmingReads = 6;
    // The unit announces 30 seconds for an erase: one it has not confirmed
    // within this is not taken for done.
    static constexpr int kEraseConfirmMs = 120000;

    // Shown in the first panel and written to the download log when a
    // download could not write every call and the unit keeps them.
    static constexpr const char* kCallsKept = "Stored Calls Kept In Unit: Call Log Not Written";

signals:
    // What a debug download (LogDebugging) has to show: the unit's records
    // ("" when it had none), then the lines written to the call log of
    // those taken. The call-log window in its debug state listens.
    void DebugRecords(const std::string& records);
    void DebugLinesWritten(const std::vector<std::string>& lines, std::size_t taken);

private:
    // What the unit's records are for until the next download is asked:
    // the rest of a download the unit paused in belongs to it.
    enum class Session { None, ViewOnly, Processing };

    explicit StoredCallDownload(mainwindow::fMain& window);
    // Says, after the driver's own status, that the unit keeps its calls.
    void ReportCallsKept(std::size_t written, std::size_t taken);
    // Every call of the unit's records so far is in the log: the erase
    // waits for the unit's silence, then reads the unit again.
    void AwaitEraseSettle();
    void ReadToConfirm();
    // A read that confirms the download brought its records: the unit is
    // erased only when the log held every one and no call the PC had not
    // seen begin ended meanwhile (the unit keeps it, and the log not).
    void ConfirmOrReadAgain(bool newCalls);

    mainwindow::fMain& window_;
    Session session_ = Session::None;
    // Records already shown by a view-only download: its later records are
    // added to them.
    bool listed_ = false;
    QTimer* eraseSettle_;
    // The download under way reads the unit again before its erase.
    bool confirming_ = false;
    int confirmingReads_ = 0;
    // The records of the read under way so far. The rest of a read the
    // unit paused in is matched with the part before it: each record
    // stands for one log line, and a line the part before took cannot
    // stand for a record after the pause as well.
    std::string readSoFar_;
    std::uint64_t unseenEndsAtRead_ = 0;
};

}  // namespace historywindow
