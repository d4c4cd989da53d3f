/*
 * Builds and runs the program's own modal message box. Msg turns a button-set number into captions
 * and hands them to MsgCstm, which creates an frmMsgBox, calls Prepare, then calls the replaceable
 * runner. Prepare rebuilds the buttons and measures the text with the label's font. It passes
 * those measurements to LayOutMsgBox, which computes every position in twips without touching a
 * widget, and then places the widgets in pixels. The default runner either execs the dialog, where
 * Click records the answer, or calls AnswerWithoutWindow when a scripting variable is set; the
 * caller then reads g_lBtnClicked and g_bDontAsk.
 */
#include "monitor/mainwindow/frmMsgBox.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace mainwindow {

namespace {

constexpr int kLabelTop = 240;
constexpr int kFirstButtonLeft = 120;
constexpr int kButtonHeight = 375;
constexpr int kGap = 120;
constexpr int kCheckBoxHeight = 255;
// Caption and borders of the outer window.
constexpr int kFrameHeight = 330;

// Splits on every '|' and always returns at least one part: "" gives one empty string, and "a||b"
// gives "a", "", "b".
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(text.substr(start, bar - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The box service runs headless when the environment scripts the boxes.
bool BoxesScripted() {
    // A variable counts as set even when its value is empty; the values themselves are not read
    // here.
    return std::getenv("QUORVANE_MSGBOX_LOG") != nullptr || std::getenv("QUORVANE_MSGBOX_ANSWERS") != nullptr;
}

// The default runner chooses between the real modal loop and the headless answer on each call, so
// the environment is checked once per box.
void RunBox(frmMsgBox& box) {
    if (BoxesScripted()) box.AnswerWithoutWindow();
    else box.exec();
}

// SetMsgBoxRunner writes through this same reference, so a replacement applies to every later
// MsgCstm call.
MsgBoxRunner& Runner() {
    static MsgBoxRunner runner = RunBox;
    return runner;
}

// The box service's set with these captions, when there is one.
std::optional<platform::Buttons> StandardSet(const std::vector<std::string>& captions) {
    // Indexed by the set number that ButtonCaptions takes, so the order here must match its cases
    // 0 to 5.
    static const platform::Buttons kSets[] = {platform::Buttons::OK, platform::Buttons::OKCancel,
                                              platform::Buttons::AbortRetryIgnore, platform::Buttons::YesNoCancel,
                                              platform::Buttons::YesNo, platform::Buttons::RetryCancel};
    // Captions are compared exactly, case included; a custom list such as "Yes|Cancel" matches no
    // set and gives nullopt.
    for (int set = 0; set <= 5; ++set)
        if (ButtonCaptions(set) == captions) return kSets[set];
    return std::nullopt;
}

platform::Icon ServiceIcon(std::int32_t icon) {
    static const platform::Icon kIcons[] = {platform::Icon::None, platform::Icon::Exclamation,
                                            platform::Icon::Information, platform::Icon::Critical,
                                            platform::Icon::Question};
    // Codes outside 0..4 map to None instead of reading past the table.
    return icon >= 0 && icon <= 4 ? kIcons[icon] : platform::Icon::None;
}

QStyle::StandardPixmap IconPixmap(std::int32_t icon) {
    switch (icon) {
    case kWarning: return QStyle::SP_MessageBoxWarning;
    case kInformation: return QStyle::SP_MessageBoxInformation;
    case kError: return QStyle::SP_MessageBoxCritical;
    // Reached for kQuestion and any other code; paintEvent returns before calling this when there
    // is no icon.
    default: return QStyle::SP_MessageBoxQuestion;
    }
}

}  // namespace

std::vector<std::string> ButtonCaptions(std::int32_t buttons) {
    switch (buttons) {
    case 1: return Split("Ok|Cancel");
    case 2: return Split("Abort|Retry|Ignore");
    case 3: return Split("Yes|No|Cancel");
    case 4: return Split("Yes|No");
    case 5: return Split("Retry|Cancel");
    default: return Split("Ok");
    }
}

std::int32_t ClampDefaultButton(std::int32_t defaultButton, int count) {
    // std::max keeps the upper bound at least 1, so clamp's bounds stay ordered even with no
    // buttons. For example, 7 with three buttons gives 3, and 0 gives 1.
    return std::clamp(defaultButton, 1, std::max(count, 1));
}

MsgBoxLayout LayOutMsgBox(const std::vector<std::string>& captions, bool icon, bool showDontAsk,
                          const MsgBoxMeasure& m) {
    MsgBoxLayout out;
    const int screen = m.screenWidth;
    MsgBoxRect& label = out.label;
    // The label starts further right when an icon is drawn to its left.
    label.left = icon ? 780 : 180;
    label.top = kLabelTop;
    // The one-line width plus 120 of slack; the window is the label's right edge plus 240, but
    // never narrower than 3330.
    label.width = m.textWidth() + 120;
    label.height = m.textHeight();
    out.width = std::max(label.left + label.width + 240, 3330);
    // Wrapping starts when the one-line window would pass three quarters of the screen. For
    // example, with a 19200 screen the mark is 14400; with an icon the label width becomes 14400 -
    // 900 = 13500, its height is remeasured at that width, and the window takes the full screen
    // width.
    if (label.left + label.width + 240 > screen * 3 / 4) {
        out.wraps = true;
        label.width = screen * 3 / 4 - (label.left + 120);
        label.height = m.wrappedHeight(label.width);
        out.width = screen;
    }

    // Buttons start below the label with a margin equal to label.top above and below it; with an
    // icon, they start at 900 or lower.
    int top = label.height + 2 * label.top;
    if (icon) top = std::max(top, 900);
    // The row limit is a quarter, a half or three quarters of the screen: the first of these that
    // the window is narrower than, and otherwise three quarters. For example, a 3330-wide window
    // on a 19200 screen gets 4800.
    const int limit = out.width < screen / 4 ? screen / 4 : out.width < screen / 2 ? screen / 2 : screen * 3 / 4;

    // Rows as ranges of buttons; the widest one decides the window's width.
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // The width is the caption measured with two extra "W" characters as padding; left is
        // provisional because the rows are recentred below.
        MsgBoxRect b{kFirstButtonLeft, top, m.captionWidth(captions[i] + "WW"), kButtonHeight};
        if (i > 0) {
            const MsgBoxRect& previous = out.buttons.back();
            b.left = previous.right() + kGap;
            b.top = previous.top;
            // A button that would end within one gap of the limit starts a new row under the
            // previous one. The first button of a row is never moved again, so an over-wide
            // caption still gets a row of its own.
            if (b.right() + kGap > limit) {
                b.left = kFirstButtonLeft;
                b.top = previous.bottom() + kGap;
            }
        }
        // A button starts a row exactly when it sits at kFirstButtonLeft; otherwise it extends the
        // current row's end index.
        if (i == 0 || b.left == kFirstButtonLeft) rows.push_back({i, i + 1});
        else rows.back().second = i + 1;
        out.buttons.push_back(b);
    }
    int widestRight = 0;
    for (const auto& [first, end] : rows) widestRight = std::max(widestRight, out.buttons[end - 1].right());
    // Widens the window so that the widest row fits with a kFirstButtonLeft margin on its right.
    out.width = std::max(out.width, widestRight + kFirstButtonLeft);
    for (const auto& [first, end] : rows) {
        int rowWidth = 0;
        // rowWidth counts one gap too many, which the next line removes; each row is then centred
        // and shifted 30 to the left.
        for (std::size_t i = first; i < end; ++i) rowWidth += out.buttons[i].width + kGap;
        int left = (out.width - (rowWidth - kGap)) / 2 - 30;
        for (std::size_t i = first; i < end; ++i) {
            out.buttons[i].left = left;
            left += out.buttons[i].width + kGap;
        }
    }

    // With no captions, the bottom falls back to the buttons' starting top.
    const int lastBottom = out.buttons.empty() ? top : out.buttons.back().bottom();
    if (showDontAsk) {
        out.dontAsk = {kFirstButtonLeft, lastBottom + kGap, 3000, kCheckBoxHeight};
        // Adds 630 below the last control; this outer height includes the frame, which Prepare
        // subtracts as kFrameHeight.
        out.height = out.dontAsk.bottom() + 630;
    } else {
        out.height = lastBottom + 630;
    }
    return out;
}

// The label and the check box are made once here; the buttons are made on each call to Prepare.
frmMsgBox::frmMsgBox(QWidget* owner) : QDialog(owner) {
    setObjectName("frmMsgBox");
    // A caption and a close box only: no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName("lblMsg");
    chkDontAsk = new QCheckBox("Don't ask me again", this);
    chkDontAsk->setObjectName("chkDontAsk");
    chkDontAsk->hide();
}

void frmMsgBox::Prepare(const std::string& prompt, const std::string& title, std::int32_t icon,
                        std::int32_t& defaultButton, bool showDontAsk,
                        const std::vector<std::string>& captions) {
    // The answer and the check state are reset first, so a box prepared again never reports an
    // earlier call's click.
    g_lBtnClicked = 0;
    g_bDontAsk = false;
    // Out-of-range codes become kNoIcon, which keeps the layout margin, the beep and paintEvent in
    // agreement.
    icon_ = icon >= kWarning && icon <= kQuestion ? icon : kNoIcon;
    prompt_ = prompt;
    title_ = title.empty() ? DataFolders::kApplicationTitle : title;
    setWindowTitle(platform::FromAnsi(title_));

    // Buttons from an earlier Prepare are deleted, so btnAction always matches captions_ index for
    // index.
    for (QPushButton* button : btnAction) delete button;
    btnAction.clear();
    // An empty list gets the single "Ok" button, so btnAction.front() and the default-button index
    // below always have a button.
    const std::vector<std::string> shown = captions.empty() ? ButtonCaptions(0) : captions;
    captions_ = shown;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto* button = new QPushButton(platform::FromAnsi(shown[i]), this);
        button->setObjectName("btnAction");
        // The index is captured by value; Click turns it into the 1-based answer.
        connect(button, &QPushButton::clicked, this, [this, i] { Click(static_cast<int>(i)); });
        btnAction.push_back(button);
    }
    // The label takes the button font, so the measurements below match what is drawn.
    lblMsg->setFont(btnAction.front()->font());
    lblMsg->setText(platform::FromAnsi(prompt));

    const QFontMetrics metrics(lblMsg->font());
    const QScreen* screen = QGuiApplication::primaryScreen();
    MsgBoxMeasure measure;
    const QString text = lblMsg->text();
    // These lambdas capture metrics and text by reference, so they are only valid while
    // LayOutMsgBox runs inside this call.
    measure.textWidth = [&] { return ToTwips(metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text).width()); };
    measure.textHeight = [&] { return ToTwips(metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text).height()); };
    measure.wrappedHeight = [&](int width) {
        return ToTwips(metrics.boundingRect(QRect(0, 0, ToPixels(width), 100000), Qt::TextWordWrap, text).height());
    };
    measure.captionWidth = [&](const std::string& caption) {
        return ToTwips(metrics.horizontalAdvance(platform::FromAnsi(caption)));
    };
    // Without a primary screen, a width of 1024 pixels is assumed.
    measure.screenWidth = ToTwips(screen ? screen->geometry().width() : 1024);
    layout_ = LayOutMsgBox(shown, icon_ != kNoIcon, showDontAsk, measure);

    auto place = [](QWidget* w, const MsgBoxRect& r) {
        w->setGeometry(ToPixels(r.left), ToPixels(r.top), ToPixels(r.width), ToPixels(r.height));
    };
    lblMsg->setWordWrap(layout_.wraps);
    place(lblMsg, layout_.label);
    for (std::size_t i = 0; i < btnAction.size(); ++i) place(btnAction[i], layout_.buttons[i]);
    chkDontAsk->setChecked(false);
    chkDontAsk->setVisible(showDontAsk);
    if (showDontAsk) place(chkDontAsk, layout_.dontAsk);
    // The layout height includes the frame; kFrameHeight is removed because setFixedSize sets the
    // client size.
    setFixedSize(ToPixels(layout_.width), ToPixels(layout_.height - kFrameHeight));

    // The clamped value is written back through the reference, so MsgCstm can hand it to its
    // caller.
    defaultButton = ClampDefaultButton(defaultButton, static_cast<int>(btnAction.size()));
    defaultButton_ = defaultButton;
    // Clamping to 1..size makes defaultButton - 1 a valid index.
    QPushButton* chosen = btnAction[static_cast<std::size_t>(defaultButton - 1)];
    chosen->setDefault(true);
    chosen->setFocus();
    // The default button is first in the tab order: it has the focus.
    QWidget* previous = chosen;
    // Chains the other buttons after the default one, in caption order.
    for (QPushButton* button : btnAction)
        if (button != chosen) {
            setTabOrder(previous, button);
            previous = button;
        }
    // Warning, information and error boxes beep; question boxes and boxes without an icon stay
    // silent.
    if (icon_ == kWarning || icon_ == kInformation || icon_ == kError) QApplication::beep();
    update();
}

void frmMsgBox::AnswerWithoutWindow() {
    g_bDontAsk = false;
    // The default button is the answer when the captions are not a standard set.
    g_lBtnClicked = defaultButton_;
    const std::optional<platform::Buttons> set = StandardSet(captions_);
    if (!set) return;
    // The service takes a 0-based default; its answer is mapped back to a 1-based position in that
    // set's answer list, or 0 when the answer is not in the list.
    const platform::Answer answer = platform::ShowBox(prompt_, *set, ServiceIcon(icon_), title_, defaultButton_ - 1);
    const auto answers = platform::AnswersOf(*set);
    const auto found = std::find(answers.begin(), answers.end(), answer);
    g_lBtnClicked = found == answers.end() ? 0 : static_cast<std::int32_t>(found - answers.begin()) + 1;
}

void frmMsgBox::Click(int index) {
    g_lBtnClicked = index + 1;
    // The check box is read at click time; closing the window without a button leaves both values
    // as Prepare reset them.
    g_bDontAsk = chkDontAsk->isChecked();
    accept();
}

void frmMsgBox::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (icon_ == kNoIcon) return;
    QPainter painter(this);
    painter.drawPixmap(9, 10, style()->standardIcon(IconPixmap(icon_)).pixmap(32, 32));
}

// An empty function restores RunBox, so Runner() never holds an empty function that would throw
// std::bad_function_call when called.
void SetMsgBoxRunner(MsgBoxRunner runner) { Runner() = runner ? std::move(runner) : RunBox; }

std::int32_t MsgCstm(const std::string& prompt, const std::string& title, std::int32_t icon,
                     std::int32_t* defaultButton, bool showDontAsk,
                     const std::vector<std::string>& captions, bool* dontAsk) {
    // The caller's default is read in, clamped by Prepare and written back before the box runs.
    std::int32_t chosen = defaultButton ? *defaultButton : 1;
    // The box lives on the stack and is destroyed when this call returns.
    frmMsgBox box(QApplication::activeWindow());
    box.Prepare(prompt, title, icon, chosen, showDontAsk, captions);
    if (defaultButton) *defaultButton = chosen;
    Runner()(box);
    if (dontAsk) *dontAsk = box.g_bDontAsk;
    return box.g_lBtnClicked;
}

std::int32_t Msg(const std::string& prompt, std::int32_t buttons, const std::string& title,
                 std::int32_t icon, std::int32_t* defaultButton, bool showDontAsk, bool* dontAsk) {
    return MsgCstm(prompt, title, icon, defaultButton, showDontAsk, ButtonCaptions(buttons), dontAsk);
}

}  // namespace mainwindow
