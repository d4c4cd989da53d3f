// The three views of the main window: layout on resize, column widths,
// switching and the saved view, LCD paging, the list's keys and menus.
#include "monitor/core/calls/LcdTexts.h"
#include "monitor/mainwindow/fMain.h"

#include "common/HardwareModel.h"
#include "common/LIB.h"
#include "common/WinVersion.h"
#include "common/modDoEvents.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QToolBar>

namespace mainwindow {

namespace keys = settings::keys;

void fMain::BuildViews() {
    auto* body = new QWidget(this);
    body->setObjectName("body");
    setCentralWidget(body);
    Calls = new CallerListModel(this);
    Calls->CountWidths({kContentSizedColumns.begin(), kContentSizedColumns.end()});
    // The proxy sorts nothing until the user sorts by a column, so until
    // then the list keeps the order the calls came in.
    SortedCalls = new QSortFilterProxyModel(this);
    SortedCalls->setSourceModel(Calls);
    ListView1 = new CallerListView(body);
    ListView1->setObjectName("ListView1");
    ListView1->setModel(SortedCalls);
    connect(ListView1, &CallerListView::CellLookChanged, Calls, &CallerListModel::ForgetWidths);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setFrameShape(QFrame::NoFrame);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsClickable(true);
    // The arrow shows only once the user sorts by a column.
    ListView1->header()->setSortIndicatorShown(false);
    // A row dragged onto a phone box of the phonebook window gives it the
    // row's number; a double click looks the row's caller up.
    ListView1->setDragEnabled(true);
    ListView1->setDragDropMode(QAbstractItemView::DragOnly);
    connect(ListView1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        ShowPhonebookRecord(SortedCalls->mapToSource(index).row());
    });
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = ListView1->indexAt(at);
        if (index.isValid() && PrepareListPopup(SortedCalls->mapToSource(index).row()))
            mListPop->popup(ListView1->viewport()->mapToGlobal(at));
    });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == CallerListModel::DateTime) {
            // The date column means file order: the list is read again.
            SortedCalls->sort(-1);
            ListView1->header()->setSortIndicatorShown(false);
            Call(seams_.ReloadHistory);
            return;
        }
        const bool same = SortedCalls->sortColumn() == column;
        const Qt::SortOrder order =
            same && SortedCalls->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        SortedCalls->sort(column, order);
        ListView1->header()->setSortIndicator(column, order);
        ListView1->header()->setSortIndicatorShown(true);
    });

    pLCD = new LcdView(body);
    connect(pLCD, &LcdView::ScrollClicked, this, &fMain::LcdScroll);
    connect(pLCD, &LcdView::HandsetClicked, this, &fMain::iHandset_Click);
    connect(pLCD, &LcdView::MemoClicked, this, &fMain::iMemo_Click);
    connect(pLCD, &LcdView::PhonebookClicked, this, &fMain::iPhonebook_Click);
    grid1 = new LineStatusGrid(body);
    pLCD->hide();
    grid1->hide();
}

void fMain::PlaceViews() {
    const QRect area = centralWidget()->rect();
    for (QWidget* view : {static_cast<QWidget*>(pLCD), static_cast<QWidget*>(grid1), static_cast<QWidget*>(ListView1)})
        view->setGeometry(area);
}

void fMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void fMain::Form_Resize() {
    if (!LoadDone) return;
    if (isMinimized()) {
        if (CanHideInTray()) hide();
        return;
    }
    const bool fromTray = MainWindowState == "FromTray";
    MainWindowState = isMaximized() ? "Maximized" : "Normal";
    // Back from the tray at the size it left with, nothing needs laying
    // out again; back at another size (maximised), the views follow it.
    if (fromTray && ListView1->geometry() == centralWidget()->rect()) return;
    if (!isMaximized() && !isFullScreen()) {
        const Size now{ToTwips(width()), ToTwips(height())};
        const Size wanted = ClampWindowSize(now);
        if (!(wanted == now)) resize(ToPixels(wanted.width), ToPixels(wanted.height));
    }
    PlaceViews();
    FitLinePanels();
    pLCD->LCDSize();
    if (HasLineStates(unit_.DrolmHardware)) GridSize();
    // Dragging the border re-lays the columns once the user stops.
    if (firstResize_) firstResize_ = false;
    else if (!AppExiting) ColumnTimer->start();
}

void fMain::GridSize() { grid1->GridSize(); }

void fMain::ColumnResize() {
    if (MainUnloading) return;
    ColumnTimer->stop();
    // A list not on screen has no width yet to share out; it is laid out
    // when the window first shows and when its view is chosen.
    if (!ListView1->isVisible()) return;
    QHeaderView* header = ListView1->header();
    const int client = ToTwips(ListView1->viewport()->width());
    ColumnWidths fitted{};
    for (int c : kContentSizedColumns) {
        // The widest cell the column holds, known from the counts the list
        // keeps, and its head; a hidden column counts its head only.
        const int contents = Calls->WidestText(c, [this, c](const std::string& text) {
            return ListView1->CellWidth(c, text);
        });
        const int fits = ListView1->isColumnHidden(c) ? 0 : std::max(contents, header->sectionSizeHint(c));
        const int headerWidth = header->fontMetrics().horizontalAdvance(
                                    platform::FromAnsi(CallerListModel::Heading(c))) + 16;
        fitted[static_cast<std::size_t>(c)] = ToTwips(std::max(fits, headerWidth));
    }
    ColumnWidths widths = CallerListColumns(client, fitted, unit_.DrolmHardware);
    auto total = [&] {
        int sum = 0;
        for (int w : widths) sum += w;
        return sum;
    };
    if (total() > client) {
        while (total() > client && widths[1] > 201) {
            widths[1] -= 100;
            modDoEvents::DoEventsIfInput();
        }
        widths[7] = std::max(0, widths[7] + client - total());
    }
    for (int c = 0; c < CallerListModel::ColumnCount; ++c) {
        ListView1->setColumnHidden(c, widths[static_cast<std::size_t>(c)] == 0);
        ListView1->setColumnWidth(c, ToPixels(widths[static_cast<std::size_t>(c)]));
    }
}

int fMain::ScrollBarsShown() const {
    int columns = 0;
    for (int c = 0; c < CallerListModel::ColumnCount; ++c) columns += ListView1->columnWidth(c);
    const bool horizontal = columns > ListView1->viewport()->width();
    const int rowHeight = std::max(ListView1->RowHeight(), 1);
    const bool vertical = Calls->Count() * rowHeight > ListView1->viewport()->height();
    return horizontal && vertical ? 4 : horizontal ? 2 : vertical ? 1 : 0;
}

void fMain::FillCallerList(std::vector<CallerRow> rows) {
    Calls->Clear();
    Calls->AppendRows(std::move(rows));
    ChooseNewestRow();
    AdjustForScrollBars();
}

void fMain::AdjustForScrollBars() {
    const int shown = ScrollBarsShown();
    if (shown == 2 || shown == 4) ColumnResize();
    else if (shown == 1) ListView1->scrollToBottom();
}

void fMain::ApplyView(ScreenView view) {
    View = view;
    ListView1->setVisible(view == ScreenView::CallerList);
    pLCD->setVisible(view == ScreenView::Lcd);
    grid1->setVisible(view == ScreenView::LineStatus);
    QWidget* front = view == ScreenView::CallerList ? static_cast<QWidget*>(ListView1)
                     : view == ScreenView::Lcd      ? static_cast<QWidget*>(pLCD)
                                                    : static_cast<QWidget*>(grid1);
    front->raise();
    if (view == ScreenView::CallerList) ColumnResize();
}

bool fMain::ShowView(ScreenView view) {
    if (view == ScreenView::LineStatus && !HasLineStates(unit_.DrolmHardware)) return false;
    ApplyView(view);
    // The next start opens the same view.
    settings_->WriteIni("Options", "ScreenView", std::to_string(static_cast<int>(view)));
    return true;
}

void fMain::ShowLcdIdle() {
    pLCD->SetTexts("No Calls", "", calls::IdleLcdTime(platform::clock().Now()), "Line");
}

void fMain::LcdPastLastRow() {
    Marker = Calls ? Calls->Count() + 1 : 1;
    if (pLCD) ShowLcdIdle();
}

void fMain::ClearCallerList() {
    Calls->Clear();
    LcdPastLastRow();
}

void fMain::ShowLcdRow(int row) {
    const CallerRow& call = Calls->Row(row - 1);
    pLCD->SetTexts(call.name.empty() ? "Unknown Name" : call.name, call.number, calls::RowLcdTime(call.dateTime),
                   "Line " + call.line);
    ListView1->setCurrentIndex(SortedCalls->mapFromSource(Calls->index(row - 1, 0)));
}

// A withheld number, or no call at all, has nothing to dial.
void fMain::LcdScroll(int index) {
    const int n = Calls->Count();
    if (index == 0) {
        if (n == 0 || Marker <= 1) return;
        Marker = std::min(Marker, n + 1) - 1;
        ShowLcdRow(Marker);
        return;
    }
    if (Marker >= n) {
        ShowLcdIdle();
        Marker = n + 1;
        return;
    }
    ++Marker;
    ShowLcdRow(Marker);
}

void fMain::mGridlines_Click() {
    const bool on = Menu["&Grid Lines"]->isChecked();
    settings_->WriteUser(keys::GridLines, on ? "1" : "0");
    ApplyGridLines(on);
}

void fMain::ApplyGridLines(bool on) {
    ListView1->setProperty("gridLines", on);
    ListView1->setStyleSheet(on ? "QTableView::item { border-bottom: 1px solid #d0d0d0; border-right: 1px solid #d0d0d0; }"
                                : "");
}

void fMain::ToggleToolbarButton(int index) {
    static const char* const kMenus[] = {"Show &Speech Button", "Show &Email Button", "Show &Paging Button"};
    static const char* const kButtons[] = {"Speech", "Email", "Pager"};
    static const char* const kOffImages[] = {"Speech", "Email", "Page"};
    struct Switch { const char* section; const char* key; };
    static const Switch kSwitches[] = {{"Options", "Speech"}, {"Email", "Notify"}, {"Pager", "PageMe"}};
    QAction* item = Menu[kMenus[index]];
    const bool shown = item->isChecked();
    Buttons[kButtons[index]]->setVisible(shown);
    if (!shown) {
        // A hidden button cannot be switched off any more: its alert goes off.
        SetButtonImage(kButtons[index], kOffImages[index]);
        settings_->WriteIni(kSwitches[index].section, kSwitches[index].key, "0");
        bool* holders[] = {&settings_->Speech, &settings_->Notify, &settings_->PageMe};
        *holders[index] = false;
    }
    settings_->WriteIni("Options", "ToolBar",
                       ToolBarKey(Menu[kMenus[0]]->isChecked(), Menu[kMenus[1]]->isChecked(), Menu[kMenus[2]]->isChecked()));
}

void fMain::mRestoreDefault_Click() {
    resize(ToPixels(kDefaultWindowWidth), ToPixels(kDefaultWindowHeight));
    ColumnResize();
}

void fMain::mSaveSize_Click() {
    settings_->WriteIni("Options", "SaveSize", Menu["Save Size And &Position On Exit"]->isChecked() ? "-1" : "0");
}

void fMain::mRefresh_Click() {
    Call(seams_.ReloadHistory);
    AdjustForScrollBars();
    LcdScroll(1);
}

void fMain::ToggleInOut() {
    options_.ShowAllCalls = !options_.ShowAllCalls;
    settings_->WriteUser(keys::ShowAllCalls, options_.ShowAllCalls ? "1" : "0");
    Buttons["InOut"]->setToolTip(options_.ShowAllCalls ? "Click To Show In Calls Only" : "Click To Show In/Out Calls");
    Call(seams_.ReloadHistory);
}

void fMain::ListDelete() {
    const QModelIndex current = ListView1->currentIndex();
    if (Calls->Count() == 0 || !current.isValid()) return;
    // Only the list: the call log keeps the call.
    Calls->RemoveRow(SortedCalls->mapToSource(current).row());
    Marker = Calls->Count() + 1;
    pLCD->SetTexts("No Calls", "", calls::IdleLcdDate(platform::clock().Now()), pLCD->LineText());
}

void fMain::ListCopy() {
    const QModelIndex current = ListView1->currentIndex();
    if (!current.isValid()) return;
    const CallerRow& row = Calls->Row(SortedCalls->mapToSource(current).row());
    QApplication::clipboard()->setText(platform::FromAnsi(LIB::DigitsOnly(row.number)));
}

bool fMain::PrepareListPopup(int row) {
    if (row < 0 || row >= Calls->Count()) return false;
    const CallerRow& call = Calls->Row(row);
    if (!LIB::IsAllDigits(call.number)) return false;
    mListPopRow = row;
    mDialName = call.name;
    mDialNumber = call.number;
    mListPopTag = call.number;
    return true;
}

bool fMain::WindowKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && pLCD->isVisible()) {
        LcdScroll(key == Qt::Key_Left ? 0 : 1);
        return true;
    }
    if (key == Qt::Key_F7 && ctrl) {
        // Only a unit on this PC that stores its calls has any to download.
        const hardware::ModelAbilities& can = hardware::AbilitiesOf(unit_.DrolmHardware);
        if (settings_->DrolmAttached && can.family == hardware::RecordFamily::Whozz && can.storedCalls)
            Call(seams_.DownloadAndDebug);
        return true;
    }
#ifdef QV_DEVELOPMENT_BUILD
    // The test call is a developer's tool: a delivered build has none, and
    // even a debug build answers the key only in a developer's run.
    if (key == Qt::Key_F12 && WinVersion::InIDE() && (ctrl || !(modifiers & (Qt::ShiftModifier | Qt::AltModifier)))) {
        const platform::LocalDateTime now = platform::clock().Now();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d%s", now.month, now.day, now.year % 100,
                      now.hour % 12 == 0 ? 12 : now.hour % 12, now.minute, now.hour < 12 ? "am" : "pm");
        CallReceived({1, "5551234555", "Petra Lindqvo", stamp, "In"});
        return true;
    }
#endif
    return false;
}

bool fMain::eventFilter(QObject* watched, QEvent* event) {
    // Every key of this window passes here first, to whichever control it
    // goes; keys of other windows (menus, dialogs) are theirs.
    auto* target = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && target && target->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (WindowKey(key->key(), key->modifiers())) return true;
        if (watched == ListView1) {
            if (key->key() == Qt::Key_Delete) {
                ListDelete();
                return true;
            }
            if (key->key() == Qt::Key_C) {
                if (key->modifiers() & Qt::ControlModifier) ListCopy();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace mainwindow
