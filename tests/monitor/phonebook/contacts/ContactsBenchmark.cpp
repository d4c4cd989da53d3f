// A contacts folder of 150,000 one-card vCard files: the index build the
// monitor makes at its start, with the memory the index then holds (its
// heap, and how much the program's resident memory grew) beside the size of
// the card text, and as its peer in the same run grep's reading of every
// card's telephone lines; a caller looked up there as the call
// pipeline asks for each call (attach, look the folder over, find,
// release), and as its peer the same lookup in a phonebook database of as
// many contacts. And one card of many numbers, as one built to stall the
// monitor, read and looked up, beside grep's reading of it.
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "monitor/phonebook/contacts/OutlookCode.h"
#include "platform/FreedMemory.h"
#include "tests/monitor/phonebook/contacts/CardFolder.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

// QV_BENCH_CONTACTS makes the folder smaller for the test run, which only
// checks that the benchmarks run.
const int kContacts = [] {
    const char* contacts = std::getenv("QV_BENCH_CONTACTS");
    return contacts != nullptr && std::atoi(contacts) >= 100 ? std::atoi(contacts) : 150000;
}();

std::string Number(int i) { return qvbench::CardNumber(i); }

const std::string& Folder() {
    static const std::string folder = [] {
        const std::string path = std::filesystem::temp_directory_path() / ("qv-contacts-bench-" + std::to_string(getpid()));
        qvbench::WriteCardFolder(path, kContacts);
        return path;
    }();
    return folder;
}

OutlookCode::Options Options() {
    OutlookCode::Options options;
    options.EntryID = Folder();
    return options;
}

// The heap the program holds (what an index keeps of it).
double HeapMegabytes() {
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

// The program's resident memory, as top shows it.
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

double TextMegabytes() {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) bytes += entry.file_size();
    return static_cast<double>(bytes) / 1e6;
}

void BM_IndexBuild(benchmark::State& state) {
    const std::string folder = Folder();
    double held = 0, resident = 0;
    for (auto _ : state) {
        const double before = HeapMegabytes(), residentBefore = ResidentMegabytes();
        contacts::ContactsIndex index;
        benchmark::DoNotOptimize(index.Attach(folder, false));
        benchmark::DoNotOptimize(index.ContactCount());
        held = HeapMegabytes() - before;
        resident = ResidentMegabytes() - residentBefore;
    }
    state.counters["contacts"] = kContacts;
    state.counters["index_MB"] = held;
    state.counters["rss_growth_MB"] = resident;
    state.counters["text_MB"] = TextMegabytes();
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer of the build: every card's telephone lines read by grep.
void BM_GrepTelephonesPeer(benchmark::State& state) {
    const std::string command = "grep -rh ^TEL " + Folder() + " > /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_GrepTelephonesPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the call pipeline asks per call; arg 0 a caller in the folder (its
// mobile number, the fourth default field), 1 one that is not.
void BM_GetContact(benchmark::State& state) {
    const OutlookCode::Options options = Options();
    OutlookCode::OutLookInit(options);
    OutlookCode::ReleaseOutlook();
    int i = 0;
    for (auto _ : state) {
        const std::string number = state.range(0) == 0 ? "1" + Number(kContacts + (i % kContacts) / 2 * 2)
                                                       : Number(10 * kContacts + i);
        calls::CallerMatch match;
        benchmark::DoNotOptimize(OutlookCode::GetContact(options, number, "In", false, 1, match));
        ++i;
    }
}
BENCHMARK(BM_GetContact)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The peer: the phonebook database's number match over as many contacts.
const std::string kPeerPath =
    std::filesystem::temp_directory_path() / ("qv-contacts-peer-" + std::to_string(getpid()) + ".dat");

void BM_PhonebookPeer(benchmark::State& state) {
    static const std::string path = [] {
        const std::string p = kPeerPath;
        phonebook::Database db;
        DBmodule::CreatePhonebook(db, p);
        db.Open(p);
        for (int i = 0; i < kContacts; ++i) {
            db.AddNew();
            db.SetField("First", qvbench::CardGiven(i));
            db.SetField("Last", qvbench::CardFamily(i));
            db.SetField("Phone1", Number(i));
            if (i % 2 == 0) db.SetField("Phone2", Number(i + kContacts));
        }
        return p;
    }();
    phonebook::Database db(phonebook::PhonebookRecord::NumberFields());
    db.Open(path);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DBmodule::MatchNumberFields(db, Number(kContacts + (i % kContacts) / 2 * 2),
                                                             {"First", "Last", "Address", "City", "State"}));
        ++i;
    }
}
BENCHMARK(BM_PhonebookPeer)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A folder of one card of many numbers, as one built to stall the monitor
// (16 bytes a number): the index's reading of it and the lookup of the
// card's caller as the call pipeline asks for it, at 100,000, 300,000 and
// 1,000,000 numbers; beside it, as its floor, grep's reading of the card's
// telephone lines. Both grow with the card, not with its square.
constexpr int kCrowded[] = {100000, 300000, 1000000};

std::string CrowdedPath(int numbers) {
    return std::filesystem::temp_directory_path() /
           ("qv-contacts-crowded-" + std::to_string(getpid()) + "-" + std::to_string(numbers));
}

const std::string& CrowdedFolder(int numbers) {
    static std::map<int, std::string> folders;
    std::string& folder = folders[numbers];
    if (folder.empty()) {
        folder = CrowdedPath(numbers);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/crowded.vcf", std::ios::binary) << qvbench::CrowdedCard(0, numbers);
        const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::filesystem::last_write_time(folder + "/crowded.vcf", past);
        std::filesystem::last_write_time(folder, past);
    }
    return folder;
}

void BM_CrowdedCard(benchmark::State& state) {
    const std::string folder = CrowdedFolder(static_cast<int>(state.range(0)));
    const std::string caller = qvbench::CrowdedNumber(0, 0);
    for (auto _ : state) {
        contacts::ContactsIndex index;
        benchmark::DoNotOptimize(index.Attach(folder, false));
        const auto found = index.Find(caller, {contacts::PhoneField::Business});
        if (!found) state.SkipWithError("the card's caller was not found");
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(folder + "/crowded.vcf")) / 1e6;
}
BENCHMARK(BM_CrowdedCard)->Arg(kCrowded[0])->Arg(kCrowded[1])->Arg(kCrowded[2])->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrepCrowdedCardPeer(benchmark::State& state) {
    const std::string command = "grep -c ^TEL " + CrowdedFolder(static_cast<int>(state.range(0))) + "/crowded.vcf > /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_GrepCrowdedCardPeer)
    ->Arg(kCrowded[0])
    ->Arg(kCrowded[1])
    ->Arg(kCrowded[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void RemoveCrowdedFolders() {
    for (const int numbers : kCrowded) std::filesystem::remove_all(CrowdedPath(numbers));
}

}  // namespace

int main(int argc, char** argv) {
    // The allocator as the monitor sets it, so the memory an index keeps is
    // what the program keeps.
    platform::ReturnFreedMemoryAsItGoes();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(Folder());
    std::filesystem::remove(kPeerPath);
    RemoveCrowdedFolders();
    return 0;
}
