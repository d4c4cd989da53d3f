// File > Import in the phonebook window, as the user runs it: the menu
// entry, the duplicate question, the import of an office's address list of
// 100,000 contacts with its progress, the name list refilled and the
// summary; beside a plain program writing the same records in the same run.
#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/phonebook/forms/PhonebookForms.h"
#include "monitor/phonebook/window/Phonebook.h"
#include "monitor/phonebook/window/ScreenPop.h"
#include "platform/InterfaceFont.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/phonebook/LargePhonebook.h"
#include "tests/support/BenchmarkTree.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

const int kContacts = [] {
    const char* contacts = std::getenv("QV_BENCH_CONTACTS");
    return contacts != nullptr && std::atoi(contacts) >= 1000 ? std::atoi(contacts) : 100000;
}();

std::string Data(const char* name) { return DataFolders::DataPath() + "/" + name; }

// A monitor with no unit attached: nothing but the phonebook runs.
void WriteSettings() {
    std::ofstream(Data("Quorvane.ini")) << "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\n"
                                            "ActiveLines=4\r\n\r\n[Network]\r\nDrolm_Attached=0\r\n";
}

const std::string& ImportFile() {
    static const std::string path = [] {
        const std::string file = Data("office.csv");
        std::ofstream(file, std::ios::binary) << qvbench::OfficeImportFile(kContacts);
        return file;
    }();
    return path;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<mainwindow::fMain> LoadMonitor() {
    mainwindow::fMainSeams seams;
    phonebookwindow::PhonebookDesktop desktop = phonebookwindow::DesktopOfThePhonebook();
    desktop.OpenFileDialog = [](QWidget*, const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(ImportFile());
    };
    phonebookwindow::PhonebookSeams& window = phonebookwindow::InstallPhonebook(seams, std::move(desktop));
    phonebookforms::InstallPhonebookForms(seams, window);
    auto main = std::make_unique<mainwindow::fMain>(Data("Quorvane.ini"), std::move(seams));
    main->Form_Load();
    return main;
}

// Arg: 1 answers Yes to the duplicate question, 0 No.
void BM_FileImportInThePhonebookWindow(benchmark::State& state) {
    platform::testing::ScriptedMessageBoxes boxes;
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(Data("contacts.dat").c_str());
        // The list is written once, before the first import is timed.
        ImportFile();
        auto main = LoadMonitor();
        phonebookwindow::OpenPhonebook(*main);
        phonebookwindow::Phonebook* window = phonebookwindow::Phonebook::Current();
        boxes.Clear();
        boxes.Queue(state.range(0) != 0 ? platform::Answer::Yes : platform::Answer::No);
        state.ResumeTiming();
        window->Menu.at("Import &Comma Delimited (csv)")->trigger();
        state.PauseTiming();
        const std::string summary = boxes.shown().empty() ? "" : boxes.shown().back().text;
        if (summary.find(std::to_string(kContacts) + " records out of " + std::to_string(kContacts)) ==
                std::string::npos ||
            window->List1->count() != kContacts)
            state.SkipWithError(("the import did not end as it should: " + summary).c_str());
        window->close();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["records"] = kContacts;
}
BENCHMARK(BM_FileImportInThePhonebookWindow)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The peer: a plain program writing the same records.
void BM_PlainProgramWritesTheSameRecords(benchmark::State& state) {
    const std::string text = ReadAll(ImportFile());
    for (auto _ : state)
        if (qvbench::WritePlainRecords(Data("plain.dat"), text) != kContacts)
            state.SkipWithError("records were not written");
    state.counters["records"] = kContacts;
}
BENCHMARK(BM_PlainProgramWritesTheSameRecords)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string base = qvbench::UsePrivateTree("qv-import");
    if (base.empty()) return 1;
    // Offscreen unless told otherwise (xvfb-run with QT_QPA_PLATFORM=xcb
    // draws the progress on an X server).
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::UseInterfaceFont();
    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    mainwindow::BalloonTips::SetTrayAvailableForTesting(0);
    WriteSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(QString::fromStdString(base)).removeRecursively();
    return 0;
}
