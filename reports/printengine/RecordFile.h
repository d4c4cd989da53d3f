#pragma once
// One open handle on a print file: fixed-length records addressed by number
// (from 1), with a current position (the record after the one read or
// written last). Every handle holds a shared lock while it is open, so
// SubLib::IsFileLocked can tell whether any engine or preview still uses
// the file. CloseAll closes every handle of the program at once, the way a
// report run starts over. Records written one after another are gathered
// and written in large pieces; whoever reads the file through another
// handle sees them once this handle has flushed (on Close, on a read or a
// write elsewhere, when the buffer is full, or on Flush).
#include "reports/printengine/RecordBytes.h"

#include <cstdint>
#include <string>
#include <vector>

class RecordFile {
public:
    enum class Mode { ReadOnly, ReadWrite };
    // Records are written in pieces of about this size (some 600 records):
    // large writes, little memory.
    static constexpr std::size_t kBufferBytes = 256 * 1024;

    RecordFile();
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // False when the file cannot be opened (it is not created here).
    bool Open(const std::string& path, Mode mode);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // True while this handle is open and holds its shared lock: the
    // file-in-use test on its file then answers true, and a report asks
    // it several times a page, so it is answered without a system call.
    bool HoldsLock() const { return fd_ >= 0 && locked_; }
    const std::string& path() const { return path_; }

    // Writes one record; throws RuntimeError 52 when the handle is not open,
    // 61 (disk full) or 57 (device error) when the write fails; the
    // description names the file.
    void Write(std::int64_t recordNumber, const printfile::RecordBytes& bytes);
    // Writes at the current position.
    void Append(const printfile::RecordBytes& bytes) { Write(position_, bytes); }
    // False past the end, for a short record or when not open.
    bool Read(std::int64_t recordNumber, printfile::RecordBytes& bytes);

    std::int64_t Length() const;  // bytes, buffered records included; 0 when not open
    std::int64_t position() const { return position_; }
    void Seek(std::int64_t recordNumber) { position_ = recordNumber; }

    // Writes the gathered records; throws as Write does (the records are
    // dropped then).
    void Flush();

    // Closes every open handle of the program.
    static void CloseAll();
    // Flushes every open handle of the program.
    static void FlushAll();

private:
    void WriteAt(std::int64_t recordNumber, const std::uint8_t* data, std::size_t size);

    int fd_ = -1;
    bool locked_ = false;
    std::string path_;
    std::int64_t position_ = 1;
    // Records not yet written, from record bufferStart_ on.
    std::vector<std::uint8_t> buffer_;
    std::int64_t bufferStart_ = 0;
};
