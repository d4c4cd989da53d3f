/*
 * A 10 ms timer polls for the active modal file dialog. Once one is visible with its name box, the
 * timer stops for good and the folder shown is recorded. The path is then typed and Return is sent
 * to the box, so only the first dialog is answered.
 */
#include "platform/testing/FileDialogTyping.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform::testing {

FileDialogTyping::FileDialogTyping(const std::string& path) : path_(QString::fromStdString(path)) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &FileDialogTyping::Poll);
    timer_.start();
}

void FileDialogTyping::Poll() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr) return;
    timer_.stop();
    shownFolder_ = dialog->directory().absolutePath();
    name->setFocus();
    name->setText(path_);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(name, &press);
    QApplication::sendEvent(name, &release);
    answered_ = true;
}

}  // namespace platform::testing
