#pragma once
// A file that Qt writes through a device of ours (a PDF painted by Qt), so
// that a failed write is not lost: Qt's writers take no notice of one and
// go on, which would leave a file cut short that looks written. The first
// failure is kept, later writes are dropped, and Finish tells it.
#include <QIODevice>

#include <string>

namespace platform {

class CheckedFileDevice final : public QIODevice {
public:
    CheckedFileDevice() = default;
    ~CheckedFileDevice() override;
    CheckedFileDevice(const CheckedFileDevice&) = delete;
    CheckedFileDevice& operator=(const CheckedFileDevice&) = delete;

    // Opens the existing file at path for writing, emptied; shownAs names it
    // in the error. False (and error()) when it cannot be opened.
    bool OpenFile(const std::string& path, const std::string& shownAs);
    // Writes out what is gathered and closes the file; false (and error())
    // when any write or the close failed.
    bool Finish();
    const std::string& error() const { return error_; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void WriteOut();
    void Fail(int errorNumber);

    int fd_ = -1;
    std::string shownAs_;
    std::string gathered_;
    std::string error_;
};

}  // namespace platform
