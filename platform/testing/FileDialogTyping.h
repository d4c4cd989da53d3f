#pragma once
// The user at the desktop's own file dialog, for tests of the path from the
// dialog on: while alive, the next file dialog the program opens gets the
// path typed into its name box, then Enter, as somebody would answer it.
#include <QObject>
#include <QString>
#include <QTimer>

#include <string>

namespace platform::testing {

class FileDialogTyping final : public QObject {
public:
    // path: UTF-8, as the test names its files.
    explicit FileDialogTyping(const std::string& path);

    bool answered() const { return answered_; }
    // The folder the dialog showed when it was answered.
    const QString& shownFolder() const { return shownFolder_; }

private:
    void Poll();

    QString path_;
    QTimer timer_;
    bool answered_ = false;
    QString shownFolder_;
};

}  // namespace platform::testing
