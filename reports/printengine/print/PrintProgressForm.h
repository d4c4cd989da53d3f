#pragma once
// The borderless "Printing" window: a bar that fills as the document is
// replayed. Each time it is shown it starts one print of its engine, which
// closes it when the print ends.
#include <QDialog>

class QLabel;
class QWidget;
class RecordedDocument;

class PrintProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit PrintProgressForm(QWidget* parent = nullptr);

    // fraction from 0 to 1: the bar's share of its frame.
    void SetProgress(double fraction);
    int barWidth() const;
    int frameWidth() const;

    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    RecordedDocument* VP = nullptr;
    QWidget* ProgressBarFrame = nullptr;
    QWidget* ProgressBar = nullptr;
    bool startedThisShow_ = false;
};
