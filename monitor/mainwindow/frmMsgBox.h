#pragma once
// The program's own message box: any button captions in centred rows, a
// default button, an optional "Don't ask me again" box; it answers the
// 1-based number of the button clicked, 0 when closed without one.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace mainwindow {

// Icon codes: 0 none, 1 warning, 2 information, 3 error, 4 question.
enum MsgIcon { kNoIcon = 0, kWarning = 1, kInformation = 2, kError = 3, kQuestion = 4 };

// Captions of a button set: 1 "Ok|Cancel", 2 "Abort|Retry|Ignore",
// 3 "Yes|No|Cancel", 4 "Yes|No", 5 "Retry|Cancel", any other "Ok".
std::vector<std::string> ButtonCaptions(std::int32_t buttons);
// The default button brought into 1 .. count.
std::int32_t ClampDefaultButton(std::int32_t defaultButton, int count);

// Where everything goes, in twips. Measurements come from the caller so the
// arithmetic can be checked without a window.
struct MsgBoxMeasure {
    std::function<int()> textWidth;              // the message on one line
    std::function<int()> textHeight;             // the message on one line
    std::function<int(int width)> wrappedHeight; // the message wrapped to width
    std::function<int(const std::string&)> captionWidth;
    int screenWidth = 0;
};
struct MsgBoxRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};
struct MsgBoxLayout {
    int width = 0;
    int height = 0;  // outer height, caption and border included
    MsgBoxRect label;
    bool wraps = false;
    std::vector<MsgBoxRect> buttons;
    MsgBoxRect dontAsk;
};
MsgBoxLayout LayOutMsgBox(const std::vector<std::string>& captions, bool icon, bool showDontAsk,
                          const MsgBoxMeasure& measure);

class frmMsgBox final : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget* owner = nullptr);

    // Builds the box for one call; defaultButton comes back clamped.
    void Prepare(const std::string& prompt, const std::string& title, std::int32_t icon,
                 std::int32_t& defaultButton, bool showDontAsk, const std::vector<std::string>& captions);

    // 1-based number of the clicked button, 0 when closed without one.
    std::int32_t g_lBtnClicked = 0;
    bool g_bDontAsk = false;

    std::vector<QPushButton*> btnAction;
    QCheckBox* chkDontAsk = nullptr;
    QLabel* lblMsg = nullptr;
    const MsgBoxLayout& Layout() const { return layout_; }

    // Where nobody is there to click (scripted runs, see the box log of
    // the message-box service): a standard set is answered by the box
    // service, which logs it; other captions by the default button.
    void AnswerWithoutWindow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Click(int index);
    std::int32_t icon_ = kNoIcon;
    MsgBoxLayout layout_;
    std::string prompt_, title_;
    std::vector<std::string> captions_;
    std::int32_t defaultButton_ = 1;
};

// Show the own box modally, with a standard set of buttons (Msg) or any
// captions (MsgCstm).
std::int32_t Msg(const std::string& prompt, std::int32_t buttons = 0, const std::string& title = "",
                 std::int32_t icon = kNoIcon, std::int32_t* defaultButton = nullptr,
                 bool showDontAsk = false, bool* dontAsk = nullptr);
std::int32_t MsgCstm(const std::string& prompt, const std::string& title, std::int32_t icon,
                     std::int32_t* defaultButton, bool showDontAsk,
                     const std::vector<std::string>& captions, bool* dontAsk = nullptr);

// How the own window is run; tests replace it to click for the user.
using MsgBoxRunner = std::function<void(frmMsgBox& box)>;
void SetMsgBoxRunner(MsgBoxRunner runner);

}  // namespace mainwindow
