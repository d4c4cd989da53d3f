#pragma once
// The "Print Options" dialog: printer, page range and copies. Its five
// values outlive the dialog's closing and are what the engine reads after
// it: OK stores the choice, Cancel only the answer.
#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordedDocument;

class PrintOptForm : public QDialog {
    Q_OBJECT
public:
    static constexpr std::int16_t kOK = 1, kCancel = 2;

    explicit PrintOptForm(QWidget* parent = nullptr);

    std::int16_t FromPage = 0;
    std::int16_t ToPage = 0;
    std::int16_t Copies = 0;
    std::string PrinterName;
    std::int16_t ModalResult = 0;

    // Lists the installed printers and selects the one named exactly so
    // (the current printer for a blank name); none when no name matches.
    void FillPrinterList(const std::string& name);

    QComboBox* PrinterList = nullptr;
    QLineEdit* FromPageEdit = nullptr;
    QLineEdit* ToPageEdit = nullptr;
    QLineEdit* CopiesEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void Accept();

    RecordedDocument* VP = nullptr;
};
