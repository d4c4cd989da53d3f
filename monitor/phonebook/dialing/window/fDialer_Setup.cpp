// The speed dialer's Setup tab: the modem, its port, the line it shares,
// the outside-line prefix and ten-digit local dialing with its area codes.
#include "monitor/phonebook/dialing/window/fDialer.h"

#include "monitor/core/calls/TextFit.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <charconv>

namespace dialing {
namespace {

// Reads a box as ANSI text with blanks trimmed, so "  12 " gives "12"; every Setup value that
// cmdApply_Click parses or writes comes through it.
std::string Text(const QLineEdit* box) { return calls::TrimBlanks(platform::ToAnsi(box->text())); }

// A box's whole number; the boxes take digits only, so anything else
// (nothing typed) is the fallback.
int Number(const std::string& text, int fallback) {
    int value = 0;
    // from_chars must consume the whole text: "12" gives 12, while "", "12a" (stopped at the a)
    // and a value too large for int (result_out_of_range) all give the fallback.
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    return err == std::errc() && end == text.data() + text.size() ? value : fallback;
}

}  // namespace

void fDialer::ShowSetup() {
    const settings::AppSettings& s = host_->Settings();
    const std::string* codes[] = {&s.AreaCode1, &s.AreaCode2, &s.AreaCode3, &s.AreaCode4};
    // A stored area code of "0" shows as an empty box; any other stored text is shown as it is.
    for (int i = 0; i < 4; ++i) tAreaCode[i]->setText(*codes[i] == "0" ? QString() : platform::FromAnsi(*codes[i]));
    cModemInst->setChecked(s.ModemInstalled);
    // The port, prefix and line boxes are filled only when a dial port above zero is stored;
    // otherwise they keep whatever text they already hold.
    if (s.DialPort > 0) {
        tModemPort->setText(QString::number(s.DialPort));
        tPrefix->setText(platform::FromAnsi(s.DialPrefix));
        tModemLine->setText(QString::number(s.DialLine));
    }
    fpLocalDialing->setChecked(s.ModemInstalled && s.UseAreaCode);
    EnableModemControls(s.ModemInstalled);
    // The wait option is not read from settings: each showing starts it unticked.
    oWait->setChecked(false);
}

void fDialer::EnableModemControls(bool on) {
    fpLocalDialing->setEnabled(on);
    for (QWidget* control : std::initializer_list<QWidget*>{tModemPort, tModemLine, tPrefix, lModemPort, lModemLine,
                                                            lPrefix, oWait})
        control->setEnabled(on);
}

void fDialer::cModemInst_Click() {
    // Unticking the modem clears UseAreaCode in the host at once, before Apply, so ticking it
    // again shows local dialing unticked.
    if (!cModemInst->isChecked()) host_->SetUseAreaCode(false);
    fpLocalDialing->setChecked(cModemInst->isChecked() && host_->Settings().UseAreaCode);
    EnableModemControls(cModemInst->isChecked());
}

// The choice goes to the host when clicked, not on Apply; cmdApply_Click later writes UseAreaCode
// to the ini from the settings, not from this box.
void fDialer::fpLocalDialing_Click() { host_->SetUseAreaCode(fpLocalDialing->isChecked()); }

void fDialer::cmdApply_Click() {
    const settings::AppSettings& s = host_->Settings();
    // An empty port box is set to "0" on screen, so both the setup and the DialPort ini write at
    // the end see 0.
    if (Text(tModemPort).empty()) tModemPort->setText("0");
    const int port = Number(Text(tModemPort), 0);
    // The conflict test is skipped on Ethernet, when DrolmPort is 0 or below, or when the port is
    // 0; e.g. DrolmPort 3 and port 3 show the box and return before anything is kept or written.
    if (!host_->IsEthernet() && s.DrolmPort > 0 && port != 0 && port == s.DrolmPort) {
        platform::ShowBox("CID Serial Port And Modem Dialing Port Conflict", platform::Buttons::OK,
                          platform::Icon::Critical, "Comm Port Error");
        return;
    }
    phonebookwindow::ModemSetup setup;
    setup.DialPort = port;
    setup.ModemInstalled = cModemInst->isChecked();
    // An empty or non-numeric line box keeps the stored DialLine in the setup, though the DialLine
    // ini write below still stores the box's text.
    setup.DialLine = Text(tModemLine).empty() ? s.DialLine : Number(Text(tModemLine), s.DialLine);
    setup.DialPrefix = platform::ToAnsi(tPrefix->text());
    setup.WaitForDTFM = oWait->isChecked();
    for (int i = 0; i < 4; ++i) setup.AreaCodes[i] = Text(tAreaCode[i]);
    host_->KeepModemSetup(setup);

    // [Caller ID] StripPrefix belongs to the settings dialog: the speed
    // dialer has no control for it and leaves it as it is.
    s.WriteIni("Caller ID", "UseAreaCode", s.UseAreaCode ? "1" : "0");
    for (int i = 0; i < 4; ++i) s.WriteIni("Caller ID", "AreaCode" + std::to_string(i + 1), setup.AreaCodes[i]);
    s.WriteIni("Ports", "ModemInstalled", s.ModemInstalled ? "1" : "0");
    s.WriteIni("Ports", "DialPort", Text(tModemPort));
    s.WriteIni("Ports", "DialLine", Text(tModemLine));
    s.WriteIni("Ports", "DialPrefix", Text(tPrefix));
}

}  // namespace dialing
