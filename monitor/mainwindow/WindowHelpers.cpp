/*
 * Maps stored colour values to Qt colours, asks the user for a colour or a line of text, and
 * applies fonts, flag-icon positions and white backgrounds to a form's children. Colours travel as
 * packed int32 RGB values; negative ones name palette roles, which TranslateColor resolves before
 * ToQColor unpacks them. The form-wide helpers walk findChildren and pick children by Qt class, a
 * "tag" property or objectName.
 */
#include "monitor/mainwindow/WindowHelpers.h"

#include "common/WinVersion.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "platform/InterfaceFont.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QToolBar>

#include <cmath>

namespace mainwindow {

namespace {

// Red goes in the low byte, then green, then blue: red 0x10, green 0x20 and blue 0x30 give
// 0x302010, the layout ToQColor unpacks.
std::int32_t FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

QColor ToQColor(std::int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

std::int32_t SystemColour(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 2: case 13: return FromQColor(palette.color(QPalette::Highlight));        // caption, highlight
    case 9: case 14: return FromQColor(palette.color(QPalette::HighlightedText));
    case 5: return FromQColor(palette.color(QPalette::Base));                      // window
    case 8: return FromQColor(palette.color(QPalette::Text));                      // window text
    case 17: return FromQColor(palette.color(QPalette::Disabled, QPalette::Text)); // grey text
    case 18: return FromQColor(palette.color(QPalette::ButtonText));
    case 20: return FromQColor(palette.color(QPalette::Light));
    case 16: return FromQColor(palette.color(QPalette::Mid));                      // button shadow
    case 21: return FromQColor(palette.color(QPalette::Shadow));
    case 23: return FromQColor(palette.color(QPalette::ToolTipText));
    case 24: return FromQColor(palette.color(QPalette::ToolTipBase));
    case 1: case 4: case 15: default: return FromQColor(palette.color(QPalette::Button));
    }
}

std::int32_t TranslateColor(std::int32_t value) {
    if (value >= 0) return value;
    // The cast to unsigned keeps the sign bit out of the mask: 0x8000000F gives index 15, which
    // falls to the button colour.
    return SystemColour(static_cast<int>(static_cast<std::uint32_t>(value) & 0xFF));
}

bool ShowColorDialog(QWidget* owner, int /*flags*/, std::int32_t& colour) {
    static bool customColoursSet = false;
    if (!customColoursSet) {
        // Only the first call whites out the custom slots, so colours the user picks later stay
        // for the rest of the run.
        for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
        customColoursSet = true;
    }
    QColorDialog dialog(ToQColor(TranslateColor(colour)), owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    colour = FromQColor(dialog.selectedColor());
    return true;
}

std::optional<QString> AskText(QWidget* owner, const QString& title, const QString& prompt, const QString& answer,
                               QPoint at) {
    // Owned by its owner, which may be closed while the question waits: the
    // guard tells whether the box is still there.
    QPointer<QInputDialog> box = new QInputDialog(owner);
    box->setWindowTitle(title);
    QString text = prompt;
    text.replace("\r\n", "\n").replace('\r', '\n');
    box->setLabelText(text.trimmed());
    box->setTextValue(answer);
    if (auto* label = box->findChild<QLabel*>()) {
        label->setWordWrap(true);
        // About sixty characters a line, as a message box wraps its text.
        label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 60);
    }
    // A question with a place of its own has its frame's corner there; only
    // the others are centred on their owner. Before it is first shown a
    // window has no frame yet and is placed by its inside, so it is moved by
    // the frame its owner has, which the window manager gives it as well.
    if (!at.isNull()) {
        // The offset is the owner's inner corner minus its frame corner: an owner whose inside
        // starts 8 right and 31 below its frame corner moves the box by (8, 31), so the box's
        // frame lands on at.
        const QPoint frame = owner ? owner->geometry().topLeft() - owner->frameGeometry().topLeft() : QPoint();
        box->move(at + frame);
    }
    const bool ok = box->exec() == QDialog::Accepted;
    // A null guard means the owner's destruction took the box with it during exec, so there is
    // nothing to read.
    if (!box) return std::nullopt;
    const QString typed = box->textValue();
    // The box is deleted here rather than left to its owner, so repeated questions do not pile up
    // as children.
    delete box;
    if (!ok) return std::nullopt;
    return typed;
}

void ColourSliderBackground(QSlider* slider, std::int32_t colour) {
    if (!slider) return;
    QPalette palette = slider->palette();
    palette.setColor(QPalette::Window, ToQColor(TranslateColor(colour)));
    slider->setPalette(palette);
    slider->setAutoFillBackground(true);
}

std::vector<int> FlagIconLefts(int count) {
    std::vector<int> lefts;
    // A count of 3 gives 970, 710 and 450 twips, which ArrangeFlagIcons turns into 64, 47 and 30
    // pixels.
    for (int i = 0; i < count; ++i) lefts.push_back(970 - 260 * i);
    return lefts;
}

void ArrangeFlagIcons(QWidget* form) {
    if (!form) return;
    std::vector<QWidget*> flags;
    for (QWidget* child : form->findChildren<QWidget*>())
        if (child->property("tag").toString() == "Flag" && child->isVisibleTo(form)) flags.push_back(child);
    const std::vector<int> lefts = FlagIconLefts(static_cast<int>(flags.size()));
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i]->move(ToPixels(lefts[i]), flags[i]->y());
}

FormFont FormFontFor(int winVer, bool segoeInstalled) {
    if (winVer >= 8) return {"Segoe UI", 9};
    // Version 7 without Segoe UI installed gets Tahoma 8.
    if (winVer >= 6) return segoeInstalled ? FormFont{"Segoe UI", 9} : FormFont{"Tahoma", 8};
    return {"MS Sans Serif", 8};
}

bool FontExists(std::string& name, std::int16_t& size) {
    QFont font(QString::fromStdString(name));
    // A size of 0 or less leaves the font's default size in place.
    if (size > 0) font.setPointSize(size);
    const QFontInfo info(font);
    const bool same = info.family().compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0;
    // Name and size are overwritten with what the font system matched even when it differs; same
    // alone tells whether the family asked for was found.
    name = info.family().toStdString();
    size = static_cast<std::int16_t>(info.pointSize());
    return same;
}

void SetFormFont(QWidget* form) {
    if (!form) return;
    std::string segoe = "Segoe UI";
    std::int16_t size = 0;
    // Only the Segoe UI check is passed on; the size filled in is not used.
    const FormFont chosen = FormFontFor(WinVersion::WinVer, FontExists(segoe, size));
    // The chosen design font is drawn by the desktop's interface font at
    // the same widths.
    form->setFont(platform::DesignFont(chosen.name, chosen.size, form->font().bold()));
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (qobject_cast<QMenu*>(child) || qobject_cast<QMenuBar*>(child) || qobject_cast<QToolBar*>(child) ||
            qobject_cast<QAbstractSlider*>(child) || qobject_cast<QAbstractSpinBox*>(child))
            continue;
        // Item views switch to Arial Unicode MS only when the chosen font is not Segoe UI.
        const bool list = qobject_cast<QAbstractItemView*>(child) && chosen.name != "Segoe UI";
        // Children tagged Title are two points larger, for example 11 with Segoe UI 9.
        const int points = chosen.size + (child->property("tag").toString() == "Title" ? 2 : 0);
        child->setFont(platform::DesignFont(list ? "Arial Unicode MS" : chosen.name, points, child->font().bold()));
    }
}

double GetColorDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen 24 bits are assumed, giving 2^24 = 16777216 colours.
    const int bits = screen ? screen->depth() : 24;
    return std::pow(2.0, bits);
}

void ColorChildControls(QWidget* form) {
    if (!form) return;
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(child) && !qobject_cast<QGroupBox*>(child)) continue;
        bool framed = qobject_cast<QGroupBox*>(child) != nullptr;
        // The walk stops at form, so only a group box or a picContainer inside the form makes a
        // child framed; a group box counts as framed itself.
        for (QWidget* up = child->parentWidget(); up && up != form && !framed; up = up->parentWidget())
            framed = qobject_cast<QGroupBox*>(up) || up->objectName() == "picContainer";
        if (!framed) continue;
        QPalette palette = child->palette();
        palette.setColor(QPalette::Window, Qt::white);
        child->setPalette(palette);
        child->setAutoFillBackground(true);
    }
}

}  // namespace mainwindow
