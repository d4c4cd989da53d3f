/*
 * Runs the single "Call Logs" window. Open reuses the window registered in current() or makes one,
 * and Form_Load places it, reads the log's last 256 KiB through log_ and scrolls to the end.
 * Scrolling near the top inserts older chunks above the text. Keys and Select All that need the
 * whole log go through WithWholeLog, which reads 1 MiB steps on separate event-loop turns before
 * acting. loading_ keeps programmatic text changes apart from user edits, which set changed_.
 * Closing offers a save, and Form_Unload stores the geometry.
 */
#include "monitor/mainwindow/history/Log.h"

#include "common/DataFolders.h"
#include "common/modDoEvents.h"
#include "monitor/core/history/CallLogSave.h"
#include "monitor/mainwindow/history/LogHistory.h"
#include "monitor/mainwindow/history/StoredCallDownload.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace historywindow {

namespace keys = settings::keys;
using mainwindow::ToPixels;
using mainwindow::ToTwips;

namespace {

// A function-local static, so there is one window pointer for the run. The constructor sets it;
// the destructor and Form_Unload clear it.
Log*& current() {
    static Log* window = nullptr;
    return window;
}

// The log's last lines shown at the start, and each step of older ones:
// a few thousand lines, many pages, read and laid out in milliseconds.
constexpr std::size_t kPageBytes = 256 * 1024;
// A step towards the start when the whole log is wanted.
constexpr std::size_t kWholeLogStep = 1024 * 1024;

// from_chars leaves value at 0 when the text is empty or not a number, so a missing setting falls
// to PlaceWindow's defaults. It stops at the first non-digit: "1200x" gives 1200.
int StoredTwips(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

Log::Log(mainwindow::fMain& main, bool debugging) : QWidget(&main, Qt::Window), main_(main) {
    setObjectName("Log");
    setWindowTitle("Call Logs");
    // Closing deletes the window; the destructor then clears current(), so the next Open builds a
    // new one.
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    // The log's columns line up only in letters of one width.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamily("Liberation Mono");
    fixed.setPointSizeF(9);
    Text1->setFont(fixed);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text1);
    Text1->installEventFilter(this);
    // textChanged also fires for setPlainText and inserted text; loading_ keeps those from
    // counting as edits.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_) changed_ = true;
    });
    // Every scroll checks whether the view is within a page of the top and, if so, reads older
    // lines.
    connect(Text1->verticalScrollBar(), &QScrollBar::valueChanged, this, &Log::LoadWhileAtTop);
    Text1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Text1, &QWidget::customContextMenuRequested, this, &Log::ShowContextMenu);
    const StoredCallDownload* download = &StoredCallDownload::Of(main);
    connect(download, &StoredCallDownload::DebugRecords, this, &Log::ShowRecords);
    connect(download, &StoredCallDownload::DebugLinesWritten, this, &Log::ShowWritten);
    // Registered before Form_Load, so a nested Open during the load finds this window.
    current() = this;
    // Set before Form_Load so that the load skips reading the log.
    if (debugging) SetDebugging(true);
}

Log::~Log() {
    if (current() == this) current() = nullptr;
}

Log* Log::Current() { return current(); }

Log& Log::Open(mainwindow::fMain& main, bool debugging) {
    // An open window only gains the debug state and is not reloaded; it is just brought to the
    // front.
    if (Log* open = current()) {
        if (debugging) open->SetDebugging(true);
        open->show();
        open->raise();
        open->activateWindow();
        return *open;
    }
    Log* log = new Log(main, debugging);
    log->Form_Load();
    return *log;
}

void Log::SetDebugging(bool on) {
    debugging_ = on;
    StoredCallDownload::Of(main_).LogDebugging = true;
}

void DownloadAndDebug(mainwindow::fMain& main) {
    // The window opens before the download so that its connections to DebugRecords and
    // DebugLinesWritten exist when the records arrive.
    if (!main.Settings().DrolmAttached) return;
    Log::Open(main, true);
    modDoEvents::DoEventsIfInput();
    StoredCallDownload::Of(main).DownloadStoredCalls(false);
}

void Log::Form_Load() {
    PlaceWindow();
    if (!debugging_) LoadCallLog();
    // Starts unchanged whatever the load put in the box.
    changed_ = false;
    show();
    Text1->setFocus();
    modDoEvents::DoEventsIfInput();
    // After jumping to the end, a first page shorter than the view leaves it at the top, so
    // LoadWhileAtTop keeps reading older lines.
    Text1->moveCursor(QTextCursor::End);
    Text1->ensureCursorVisible();
    LoadWhileAtTop();
}

// The place of the last time, kept on the screen.
void Log::PlaceWindow() {
    const settings::AppSettings& s = main_.Settings();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen a 1024x768 area is assumed.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const int screenWidth = ToTwips(area.width()), screenHeight = ToTwips(area.height());
    int left = StoredTwips(s.Read(keys::LogLeft)), top = StoredTwips(s.Read(keys::LogTop));
    int width = StoredTwips(s.Read(keys::LogWidth)), height = StoredTwips(s.Read(keys::LogHeight));
    // A stored left beyond screenWidth - 100 resets to 0. A width of 0 or wider than the screen
    // becomes screenWidth - 200. Height is only checked for <= 0, so a stored height taller than
    // the screen is kept.
    if (left < 0 || left > screenWidth - 100) left = 0;
    if (top < 0 || top > screenHeight - 300) top = 0;
    if (width <= 0 || width > screenWidth) width = screenWidth - 200;
    if (height <= 0) height = screenHeight - 1000;
    move(area.x() + ToPixels(left), area.y() + ToPixels(top));
    resize(ToPixels(width), ToPixels(height));
}

void Log::LoadCallLog() {
    loading_ = true;
    const bool opened = log_.Open(main_.Files().CallLogPath);
    const auto text = opened ? log_.Earlier(kPageBytes) : std::nullopt;
    if (text) {
        // The size seen at this read is what Save later passes as loadedSize_.
        loadedSize_ = log_.Size();
        Text1->setPlainText(platform::FromAnsi(*text));
    } else {
        // errno is taken before Close, which could overwrite it. The box then shows the error and
        // the path instead of the log; changed_ stays false because loading_ is set.
        const int err = errno;
        log_.Close();
        Text1->setPlainText(platform::FromAnsi(std::string(std::strerror(err)) + "\n\n" + main_.Files().CallLogPath));
    }
    loading_ = false;
}

bool Log::LoadEarlier(std::size_t bytes) {
    // Start() of 0 means the log's beginning is already in the box.
    if (log_.Start() == 0) return false;
    const auto text = log_.Earlier(bytes);
    // Lines that cannot be read stay in the log as they are, before what
    // the window saves.
    if (!text) return false;
    // Restored rather than cleared, so a caller that had loading_ set keeps it.
    const bool wasLoading = loading_;
    loading_ = true;
    QScrollBar* bar = Text1->verticalScrollBar();
    const int top = bar->value();
    const int blocks = Text1->blockCount();
    // An undo may never take back lines read in (a save would drop them
    // from the log), and the positions of the edits before it have moved:
    // the undo history starts again here.
    Text1->document()->setUndoRedoEnabled(false);
    QTextCursor start(Text1->document());
    start.movePosition(QTextCursor::Start);
    start.insertText(platform::FromAnsi(*text));
    Text1->document()->setUndoRedoEnabled(true);
    // With NoWrap each block is one line, so the scroll value moves by the lines inserted. At
    // value 3 with 2000 lines added, it becomes 2003 and the same lines stay on screen.
    bar->setValue(top + Text1->blockCount() - blocks);
    loading_ = wasLoading;
    return true;
}

void Log::LoadWhileAtTop() {
    if (loading_) return;
    const QScrollBar* bar = Text1->verticalScrollBar();
    // Each load raises the scroll value, so the loop ends once the view is a page below the top,
    // or when nothing more can be read.
    while (bar->value() < bar->pageStep() && LoadEarlier(kPageBytes)) {
    }
}

void Log::WithWholeLog(WholeLog action) {
    // A newer action replaces a pending one; only the first starts the chain, which carries out
    // whichever action is set when it finishes.
    const bool waiting = wholeLog_ != WholeLog::None;
    wholeLog_ = action;
    if (!waiting) LoadTowardsStart();
}

void Log::LoadTowardsStart() {
    if (wholeLog_ == WholeLog::None) return;
    // It continues while a step read something and older bytes remain. singleShot(0) returns to
    // the event loop between steps. On a failed read the action is done on what is shown.
    if (LoadEarlier(kWholeLogStep) && log_.Start() > 0) {
        QTimer::singleShot(0, this, &Log::LoadTowardsStart);
        return;
    }
    const WholeLog action = wholeLog_;
    wholeLog_ = WholeLog::None;
    switch (action) {
    case WholeLog::ToStart:
        Text1->moveCursor(QTextCursor::Start);
        break;
    case WholeLog::SelectToStart:
        Text1->moveCursor(QTextCursor::Start, QTextCursor::KeepAnchor);
        break;
    case WholeLog::SelectAll:
        Text1->selectAll();
        break;
    case WholeLog::None:
        break;
    }
}

void Log::ShowContextMenu(const QPoint& at) {
    QMenu* menu = Text1->createStandardContextMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own Select All is disconnected, so it no longer selects only the loaded text, and is
    // routed through WithWholeLog.
    if (QAction* all = menu->findChild<QAction*>("select-all")) {
        all->disconnect();
        connect(all, &QAction::triggered, this, [this] { WithWholeLog(WholeLog::SelectAll); });
    }
    menu->popup(Text1->viewport()->mapToGlobal(at));
}

void Log::Append(const std::string& text) {
    loading_ = true;
    Text1->moveCursor(QTextCursor::End);
    // CRLF becomes LF, so each line of the unit's records is one line in the box.
    Text1->insertPlainText(platform::FromAnsi(text).replace("\r\n", "\n"));
    Text1->ensureCursorVisible();
    loading_ = false;
}

void Log::ShowRecords(const std::string& records) {
    Append("Records from the unit:\n" + (records.empty() ? std::string("(none)\n") : records) + "\n");
}

void Log::ShowWritten(const std::vector<std::string>& lines, std::size_t taken) {
    std::string text = "Lines added to the call log (" + std::to_string(lines.size()) + " of " +
                       std::to_string(taken) + " new calls):\n";
    for (const std::string& line : lines) text += line + "\n";
    Append(text + "\n");
}

bool Log::eventFilter(QObject* watched, QEvent* event) {
    // The window sees its keys before the box.
    if (watched != Text1 || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Only while part of the log is unread; once all of it is shown, the box handles these keys
    // itself.
    if (log_.Start() > 0) {
        const WholeLog action = key->matches(QKeySequence::MoveToStartOfDocument)   ? WholeLog::ToStart
                                : key->matches(QKeySequence::SelectStartOfDocument) ? WholeLog::SelectToStart
                                : key->matches(QKeySequence::SelectAll)             ? WholeLog::SelectAll
                                                                                    : WholeLog::None;
        if (action != WholeLog::None) {
            WithWholeLog(action);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Log::closeEvent(QCloseEvent* event) {
    // After Form_Unload has run, a later close goes through without asking again.
    if (!unloaded_ && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

bool Log::Form_QueryUnload() {
    modDoEvents::DoEventsIfInput();
    // A PC with a serial unit that uses another PC's log does not write it.
    const bool mayWrite = !main_.Settings().ShareLogs || main_.Unit().IsEthernet;
    // In these cases the window closes without asking; edits made on a PC that may not write the
    // log are dropped.
    if (debugging_ || !changed_ || !mayWrite) return true;
    switch (platform::ShowBox("Contents Have Changed. Save File?", platform::Buttons::YesNoCancel,
                              platform::Icon::Question, DataFolders::kApplicationTitle)) {
    case platform::Answer::Cancel:
        return false;
    case platform::Answer::Yes:
        // A failed save keeps the window open. After a successful one, the caller list is refilled
        // from the edited log.
        if (!Save()) return false;
        LogHistory(main_);
        return true;
    // No closes without saving.
    default:
        return true;
    }
}

bool Log::Save() {
    // Besides the edited text, Save receives the size seen at load and the offset where the shown
    // text begins.
    const history::RewriteResult result =
        history::SaveCallLog(main_.Files().CallLogPath, platform::ToAnsi(Text1->toPlainText()), loadedSize_,
                             log_.Start());
    if (result.written) return true;
    // The edit stays in the window: the user may try again or close
    // without saving.
    platform::ShowBox("Error " + std::to_string(result.errorNumber) + ": " + result.description +
                          "\r\nThe call log was not saved:\r\n" + main_.Files().CallLogPath,
                      platform::Buttons::OK, platform::Icon::Critical, "Error");
    return false;
}

void Log::Form_Unload() {
    // It runs once, whether reached from closeEvent or again later.
    if (unloaded_) return;
    unloaded_ = true;
    const settings::AppSettings& s = main_.Settings();
    // The geometry is saved in twips, the unit PlaceWindow reads back.
    s.WriteUser(keys::LogLeft, std::to_string(ToTwips(x())));
    s.WriteUser(keys::LogTop, std::to_string(ToTwips(y())));
    s.WriteUser(keys::LogWidth, std::to_string(ToTwips(width())));
    s.WriteUser(keys::LogHeight, std::to_string(ToTwips(height())));
    // Cleared so that later downloads stop emitting the debug signals.
    StoredCallDownload::Of(main_).LogDebugging = false;
    main_.activateWindow();
    if (current() == this) current() = nullptr;
}

}  // namespace historywindow
