#pragma once
// A report window over a fixture call log on a fixed clock, with the
// Preview button pressed in code: the modal preview is closed as soon as it
// shows, and the print file of the run is read back.
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/options/PeriodFrame.h"
#include "reports/generator/report/fReport.h"
#include "reports/generator/run/ReportRun.h"

#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/PrintFileCommand.h"
#include "reports/printengine/RecordFile.h"
#include "reports/printengine/TavelPrinter.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// Closes the modal preview once it shows, noting the page it drew first.
class PreviewCloser {
public:
    PreviewCloser() {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* preview = qobject_cast<PreviewForm*>(QApplication::activeModalWidget());
            if (preview == nullptr) return;
            ++shown;
            if (onShown) onShown();
            firstPage = preview->pageDrawn();
            pages = preview->pageCount();
            if (closes) preview->reject();
        });
        timer_.start();
    }
    // Runs while the preview shows, before it closes.
    std::function<void()> onShown;
    // False: the preview is left for something else to close.
    bool closes = true;
    int shown = 0;
    int firstPage = 0;
    int pages = 0;

private:
    QTimer timer_;
};

// The texts of a print file with their page and place, one a line: what
// the golden files of the reports hold.
inline std::string GoldenText(const std::vector<PrintFileCommand>& commands) {
    std::string text;
    for (const PrintFileCommand& c : commands) {
        if (c.Cmd != "TEXTOUT") continue;
        char place[64];
        std::snprintf(place, sizeof place, "p%d x=%.4f y=%.4f |", c.Page, c.X, c.Y);
        text += place + c.Text + "\n";
    }
    return text;
}

// Compares with the golden file in tests/data; QV_UPDATE_GOLDEN=1 writes
// the golden file anew (into the source tree) instead.
inline void ExpectGolden(const std::string& actual, const std::string& golden) {
    if (std::getenv("QV_UPDATE_GOLDEN") != nullptr) {
        qvtest::WriteFile(qvtest::SourceFolder() + "/tests/data/" + golden, actual);
        return;
    }
    EXPECT_EQ(actual, qvtest::DataFile(golden));
}

class ReportWindowTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        platform::userstore::DeleteSection(kOwnEdition, "Reports");
        platform::userstore::DeleteSection(kOskevEdition, "Reports");
        platform::userstore::Write(kOwnEdition, "Reports", "Path", dir.path());
        platform::userstore::Write(kOwnEdition, "Reports", "Logs", dir / "CallLogs.txt");
        clock.Set(2024, 3, 12, 10, 0, 0);
        platform::SetClock(&clock);
    }
    void TearDown() override {
        window.reset();
        platform::SetClock(nullptr);
    }

    void UseLog(const std::string& fixture) {
        qvtest::WriteFile(dir / "CallLogs.txt", qvtest::DataFile(fixture));
    }
    void Store(const std::string& key, const std::string& value) {
        platform::userstore::Write(kOwnEdition, "Reports", key, value);
    }

    fReport& Open(const std::string& argument = "h=Quorvane") {
        window = std::make_unique<fReport>();
        window->Form_Load(argument);
        return *window;
    }
    OptionsPanel& Panel() { return *window->Options; }
    void SelectTab(int tab) { window->TabStrip->setCurrentIndex(tab - 1); }
    void SetPeriod(const char* from, const char* to) {
        window->lFromDate->setText(from);
        window->lToDate->setText(to);
    }

    // Presses Preview; the commands of the run's print file (none when no
    // engine was made).
    // The print file is taken while the preview shows: the chart reports
    // destroy their document when it closes.
    std::vector<PrintFileCommand> Preview() {
        std::string shownBytes;
        closer.onShown = [&] { shownBytes = PrintFileBytes(); };
        window->Run->cmdPrintQuery_Click();
        closer.onShown = nullptr;
        QApplication::processEvents();
        if (!shownBytes.empty()) return Decode(shownBytes);
        if (!window->PO) return {};
        return Decode(PrintFileBytes());
    }

    // The run's print file as it stands, records still gathered by the
    // engine included.
    std::string PrintFileBytes() {
        RecordFile::FlushAll();
        return qvtest::ReadFile(window->PO->PrintFile());
    }

    static std::vector<PrintFileCommand> Decode(const std::string& bytes) {
        std::vector<PrintFileCommand> out;
        for (std::size_t at = printfile::kRecordLength; at + printfile::kRecordLength <= bytes.size();
             at += printfile::kRecordLength) {
            printfile::RecordBytes r{};
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), r.size(), r.begin());
            out.push_back(PrintFileCommand::Decode(r));
        }
        return out;
    }
    static std::vector<std::string> Texts(const std::vector<PrintFileCommand>& commands) {
        std::vector<std::string> out;
        for (const auto& c : commands)
            if (c.Cmd == "TEXTOUT") out.push_back(c.Text);
        return out;
    }

    qvtest::TempDir dir;
    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    PreviewCloser closer;
    std::unique_ptr<fReport> window;
};
