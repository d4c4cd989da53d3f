#pragma once
// The call-log window "Call Logs": the call log as plain text, which the
// user may edit and save. In its debug state (a debug download) it shows
// what the unit sent and the lines the download wrote instead.
//
// A log may hold years of calls: the window opens on its last lines and
// reads older ones as the user scrolls up to them, so it opens at once,
// holds what it showed rather than the whole log, and never keeps the
// calls waiting while it reads.
#include "monitor/core/history/LogBackwards.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace mainwindow {
class fMain;
}

namespace historywindow {

class Log final : public QWidget {
    Q_OBJECT
public:
    // The window of the run, shown (made and loaded when there is none).
    static Log& Open(mainwindow::fMain& main, bool debugging = false);
    // The window while it exists.
    static Log* Current();
    ~Log() override;

    // Debug state: the log is not loaded and no save is offered. Setting
    // it marks the download as a debug one.
    void SetDebugging(bool on);
    bool Debugging() const { return debugging_; }
    // The text was edited since it was loaded.
    bool Changed() const { return changed_; }

    // A debug download: the unit's records; the lines written of those taken.
    void ShowRecords(const std::string& records);
    void ShowWritten(const std::vector<std::string>& lines, std::size_t taken);

    QPlainTextEdit* Text1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Log(mainwindow::fMain& main, bool debugging);
    void Form_Load();
    void PlaceWindow();
    void LoadCallLog();
    // The next older lines put above those shown, the view left where it
    // was; false when the whole log is shown already.
    bool LoadEarlier(std::size_t bytes);
    // Older lines while the view is within a page of the top.
    void LoadWhileAtTop();
    // What needs the whole log in the box (to its start, select all) is
    // done once the rest of the log was read, a step each turn of the
    // event loop so that calls go on meanwhile.
    enum class WholeLog { None, ToStart, SelectToStart, SelectAll };
    void WithWholeLog(WholeLog action);
    void LoadTowardsStart();
    void ShowContextMenu(const QPoint& at);
    // False when the window is to stay open (Cancel, or a save that failed).
    bool Form_QueryUnload();
    bool Save();
    void Form_Unload();
    void Append(const std::string& text);

    mainwindow::fMain& main_;
    bool debugging_ = false;
    bool changed_ = false;
    bool loading_ = false;
    bool unloaded_ = false;
    // How many bytes of the log the window saw: calls appended behind
    // them meanwhile are kept when the window saves.
    std::int64_t loadedSize_ = 0;
    // The log from its end back to the lines shown; what lies before them
    // is saved as it is.
    history::LogBackwards log_;
    WholeLog wholeLog_ = WholeLog::None;
};

// "Download && &Debug" and Ctrl+F7: the call-log window in its debug
// state shows what the unit sends and the lines written; the caller list
// stays as it is.
void DownloadAndDebug(mainwindow::fMain& main);

}  // namespace historywindow
