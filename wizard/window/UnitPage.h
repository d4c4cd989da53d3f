#pragma once
// Page 4: the unit model, whether it hangs on this PC, and on which port.
#include "wizard/UnitModels.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace wizard {

class UnitPage final : public QWidget {
    Q_OBJECT
public:
    UnitPage(const std::vector<std::string>& portEntries, QWidget* parent = nullptr);

    QComboBox* BoxTypes() const { return boxTypes_; }
    QCheckBox* cBoxInstalled() const { return boxInstalled_; }
    QComboBox* Ports() const { return ports_; }

    std::optional<UnitModel> ChosenModel() const;
    bool Attached() const;
    std::optional<std::string> ChosenPort() const;

private:
    void ModelChosen(int index);

    QComboBox* boxTypes_ = nullptr;
    QCheckBox* boxInstalled_ = nullptr;
    QLabel* portLabel_ = nullptr;
    QComboBox* ports_ = nullptr;
    // "connected" as the user left it on a serial model, kept while an
    // Ethernet model clears it.
    bool connectedOnSerial_ = true;
};

}  // namespace wizard
