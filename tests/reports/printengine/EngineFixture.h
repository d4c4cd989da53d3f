#pragma once
// An engine with a begun inch document, and readers of what it recorded.
#include "reports/printengine/PrintFileCommand.h"
#include "reports/printengine/PrintFileHeader.h"
#include "reports/printengine/TavelPrinter.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <vector>

// The command records of a print file's bytes (record 2 onward).
inline std::vector<PrintFileCommand> DecodeCommands(const std::string& bytes) {
    std::vector<PrintFileCommand> out;
    for (std::size_t at = printfile::kRecordLength; at + printfile::kRecordLength <= bytes.size();
         at += printfile::kRecordLength) {
        printfile::RecordBytes r{};
        std::copy_n(bytes.begin() + at, r.size(), r.begin());
        out.push_back(PrintFileCommand::Decode(r));
    }
    return out;
}

// Only the TEXTOUT records.
inline std::vector<PrintFileCommand> TextsOf(const std::vector<PrintFileCommand>& commands) {
    std::vector<PrintFileCommand> out;
    for (const auto& c : commands)
        if (c.Cmd == "TEXTOUT") out.push_back(c);
    return out;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.BeginDoc();
        engine.SetScaleMode(5);
        engine.SetOrientation(1);
    }

    // What the file holds, the engine's gathered records written first.
    std::string Bytes() {
        RecordFile::FlushAll();
        return qvtest::ReadFile(engine.PrintFile());
    }

    // The command records written so far (record 2 onward).
    std::vector<PrintFileCommand> Commands() { return DecodeCommands(Bytes()); }

    PrintFileHeader Header() {
        printfile::RecordBytes r{};
        const std::string bytes = Bytes();
        std::copy_n(bytes.begin(), r.size(), r.begin());
        return PrintFileHeader::Decode(r);
    }

    TavelPrinter engine;
};
