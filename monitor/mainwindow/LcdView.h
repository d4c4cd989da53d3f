#pragma once
// The LCD view: one call in large type on a gradient, with the icons that
// dial, page through the calls, open the notes and the phonebook entry.
#include "monitor/mainwindow/clsGradient.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class QToolButton;

namespace mainwindow {

class LcdView final : public QWidget {
    Q_OBJECT
public:
    explicit LcdView(QWidget* parent = nullptr);

    // The four texts, Windows-1252.
    void SetTexts(const std::string& name, const std::string& number, const std::string& time,
                  const std::string& line);
    std::string NameText() const;
    std::string NumberText() const;
    std::string TimeText() const;
    std::string LineText() const;

    // The gradient's end colour (the configured window colour).
    void SetWindowColour(std::int32_t rgb);
    const clsGradient& Gradient() const { return gradient_; }

    // Fits the fonts to the view's height and places labels and icons.
    void LCDSize();
    int NameFontSize() const;
    int NumberFontSize() const;
    int TimeFontSize() const;

    QLabel* lLCDname = nullptr;
    QLabel* lLCDnum = nullptr;
    QLabel* lLCDtime = nullptr;
    QLabel* lLCDLine = nullptr;
    QToolButton* iHandset = nullptr;
    std::array<QToolButton*, 2> iScroll{};
    QToolButton* iMemo = nullptr;
    QToolButton* iPhonebook = nullptr;

signals:
    void ScrollClicked(int index);  // 0 previous, 1 next
    void HandsetClicked();
    void MemoClicked();
    void PhonebookClicked();
    void BackgroundClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* MakeLabel(const char* name);
    QToolButton* MakeIcon(const char* name, const char* picture);

    clsGradient gradient_;
};

}  // namespace mainwindow
