#include "wizard/window/UnitPage.h"

#include "platform/AnsiText.h"
#include "wizard/window/ComboChoice.h"
#include "wizard/window/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace wizard {

UnitPage::UnitPage(const std::vector<std::string>& portEntries, QWidget* parent)
    : QWidget(parent) {
    PlaceAt(new QLabel(QStringLiteral("Select the CID Hardware model:"), this), 270, 450);

    boxTypes_ = new QComboBox(this);
    ScrollingList(boxTypes_);
    for (const auto& model : wizard::BoxTypes())
        boxTypes_->addItem(platform::FromAnsi(model.caption), model.code);
    boxTypes_->setPlaceholderText(QStringLiteral("Caller ID Boxes"));
    boxTypes_->setCurrentIndex(-1);
    PlaceAt(boxTypes_, 270, 750, 3765);

    boxInstalled_ = new QCheckBox(QStringLiteral("Is the Verasco box connected to this computer?"), this);
    boxInstalled_->setChecked(true);
    PlaceAt(boxInstalled_, 270, 1410);

    portLabel_ = new QLabel(QStringLiteral("Select the CID hardware serial port:"), this);
    PlaceAt(portLabel_, 270, 2115);

    ports_ = new QComboBox(this);
    FillChoices(ports_, portEntries, "Com Port");
    // Under its prompt, as wide as the model list: each entry names its
    // device as well as its number.
    PlaceAt(ports_, 270, 2415, 3765);

    connect(boxTypes_, &QComboBox::currentIndexChanged, this, &UnitPage::ModelChosen);
}

void UnitPage::ModelChosen(int index) {
    if (index < 0) return;
    // An Ethernet unit is heard over the network: no port of this PC to name.
    // Its cleared "connected" is the model's, not the user's answer: a user
    // going down the list with the arrow keys passes Ethernet entries on the
    // way to a serial model, which gets the box back as the user left it.
    const bool serial = !IsEthernetModel(platform::ToAnsi(boxTypes_->itemText(index)));
    if (serial == boxInstalled_->isEnabled()) {
        // Serial to serial, or Ethernet to Ethernet: nothing to keep.
    } else if (serial) {
        boxInstalled_->setChecked(connectedOnSerial_);
    } else {
        connectedOnSerial_ = boxInstalled_->isChecked();
        boxInstalled_->setChecked(false);
    }
    boxInstalled_->setEnabled(serial);
    portLabel_->setEnabled(serial);
    ports_->setEnabled(serial);
}

std::optional<UnitModel> UnitPage::ChosenModel() const {
    const int index = boxTypes_->currentIndex();
    if (index < 0) return std::nullopt;
    return UnitModel{platform::ToAnsi(boxTypes_->itemText(index)), boxTypes_->itemData(index).toInt()};
}

bool UnitPage::Attached() const { return boxInstalled_->isChecked(); }

std::optional<std::string> UnitPage::ChosenPort() const { return ChosenText(ports_); }

}  // namespace wizard
