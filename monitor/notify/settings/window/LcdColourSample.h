#pragma once
// The LCD colour sample of the Options page: the main window's LCD
// gradient, white to the chosen colour, painted by the dialog's painter.
#include <QWidget>

class clsGradient;

namespace settingsdialog {

class LcdColourSample final : public QWidget {
    Q_OBJECT
public:
    LcdColourSample(const clsGradient& painter, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {60, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const clsGradient& painter_;
};

}  // namespace settingsdialog
