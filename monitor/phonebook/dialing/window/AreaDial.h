#pragma once
// The dial-format choice ("Press Button To Dial"): for a number of a local
// area code that no rule decides, the user dials it with the long-distance
// 1, as ten digits or as the local seven, or not at all, and may teach the
// dialer to dial its exchange, or its whole area code, as ten digits from
// now on. Modal, centred on the screen, released when closed.
#include "monitor/phonebook/dialing/DialPlan.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QPushButton;

namespace dialing {

class AreaDial final : public QDialog {
    Q_OBJECT
public:
    // folder: where "areacodes.dat" is kept.
    AreaDial(QWidget* owner, LocalDialing local, std::string folder);

    // Shows the window for the number's digits and waits for it to close:
    // the caption of the button pressed, or "abort".
    static std::string GetDialString(QWidget* owner, const std::string& digits, const LocalDialing& local,
                                     const std::string& folder);

    // Fonts, place and the captions for DialNumber.
    void Form_Load();
    void Check1_Click();
    void Check2_Click();
    // 0 to 2 dial (and learn the rule ticked), 3 cancels.
    void dialBtn_Click(int index);
    void Command1_Click();

    std::string DialNumber;
    std::string DialString;
    std::string RuleAreaCode;
    std::string RuleEntry;

    std::array<QPushButton*, 4> dialBtn{};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    // Escape is Cancel; so is any close the buttons did not ask for (the
    // desktop's close keys): the window never dials what nobody chose.
    void reject() override;

private:
    void BuildControls();
    // False when the user gave up learning (Abort): the window stays open.
    bool LearnRule();

    LocalDialing local_;
    std::string folder_;
    bool answered_ = false;
};

}  // namespace dialing
