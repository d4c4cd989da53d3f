// Opening a large phonebook, looking callers up by number, and importing
// an office's address list beside a plain program that writes the same
// records.
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/Database.h"
#include "monitor/phonebook/DbFile.h"
#include "monitor/phonebook/DbFileLayout.h"
#include "monitor/phonebook/PhonebookImport.h"
#include "monitor/phonebook/PhonebookRecord.h"

#include "tests/monitor/phonebook/LargePhonebook.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace phonebook;

namespace {

// A full office phonebook; QV_BENCH_CONTACTS makes it smaller for the
// test run, which only checks that the benchmarks run.
const int kRecords = [] {
    const char* contacts = std::getenv("QV_BENCH_CONTACTS");
    return contacts != nullptr && std::atoi(contacts) >= 1000 ? std::atoi(contacts) : 100000;
}();

std::string Number(int i) { return qvbench::ContactNumber(i); }

// The benchmark's own folder, removed with everything in it when the run
// ends (main), so no phonebook is left behind in /tmp.
std::string& Folder() {
    static std::string folder;
    return folder;
}

const std::string& LargePhonebook() {
    static const std::string path = [] {
        const std::string file = Folder() + "/contacts.dat";
        qvbench::WriteLargePhonebook(file, kRecords);
        return file;
    }();
    return path;
}

void BM_OpenLargePhonebook(benchmark::State& state) {
    const std::string& path = LargePhonebook();
    for (auto _ : state) {
        Database db{PhonebookRecord::NumberFields()};
        db.Open(path);
        benchmark::DoNotOptimize(db.RecordCount());
    }
}
BENCHMARK(BM_OpenLargePhonebook)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fields the call pipeline reads of a matched caller.
const std::vector<std::string>& ContactFields() {
    static const std::vector<std::string> fields{"PrimaryID", "Company", "First", "Last",
                                                 "BlockPage", "Address", "City", "State"};
    return fields;
}

// A caller found in Phone1, one found only in PrevCall (all four fields
// tried), and an unknown caller, with the caller's fields read in the same
// step, as the call pipeline looks a caller up.
void BM_LookupByNumber(benchmark::State& state) {
    Database db{PhonebookRecord::NumberFields()};
    db.Open(LargePhonebook());
    // Contact i holds Number(i) in Phone1 and, for i a multiple of 5,
    // Number(i + 2 * kRecords) in PrevCall.
    const int middle = kRecords / 2 / 5 * 5 + 1;
    const std::string numbers[] = {Number(middle + 1), Number(2 * kRecords + middle - 1), "5559999999999"};
    const std::string& number = numbers[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(DBmodule::MatchNumberFields(db, number, ContactFields()));
}
BENCHMARK(BM_LookupByNumber)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor of any read that must not meet half a write: the shared lock
// taken and dropped around one read of a record, nothing else.
void BM_LockedRecordReadFloor(benchmark::State& state) {
    DbFile file = DbFile::Open(LargePhonebook());
    const DbFileLayout& layout = qvbench::ContactLayout();
    for (auto _ : state) {
        DbFile::Lock lock(file, false);
        benchmark::DoNotOptimize(file.ReadAt(layout.RecordOffset(kRecords / 2), layout.recordSize()));
    }
}
BENCHMARK(BM_LockedRecordReadFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The first caller lookup after another PC wrote to the shared file: one
// field (a call counter), a whole contact's save (its 23 fields), and more
// writes than the change ring holds, which rebuilds every index as every
// foreign write did before the ring (the peer of the first two).
void BM_FirstLookupAfterForeignWrite(benchmark::State& state) {
    Database db{PhonebookRecord::NumberFields()};
    db.Open(LargePhonebook());
    Database other;  // the other PC's handle
    other.Open(LargePhonebook());
    const std::vector<std::string>& fields = ContactFields();
    const std::string caller = Number(kRecords / 2 + 1);
    const auto writes = static_cast<int>(state.range(0));
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.SetCurrentRecord(1 + (k * 7919) % kRecords);
        for (int i = 0; i < writes; ++i) other.SetField(i == 0 ? "Phone3" : "Notes", Number(3 * kRecords + k + i));
        ++k;
        state.ResumeTiming();
        benchmark::DoNotOptimize(DBmodule::MatchNumberFields(db, caller, fields));
    }
    state.counters["rebuilds"] = static_cast<double>(db.IndexRebuilds());
}
BENCHMARK(BM_FirstLookupAfterForeignWrite)->Arg(1)->Arg(23)->Arg(600)->Unit(benchmark::kMicrosecond)->UseRealTime();

const std::string& OfficeFile() {
    static const std::string file = qvbench::OfficeImportFile(kRecords);
    return file;
}

// A new, empty phonebook for each import.
std::string FreshPhonebook(Database& db) {
    const std::string path = Folder() + "/import.dat";
    std::filesystem::remove(path);
    if (!DBmodule::CreatePhonebook(db, path)) throw std::runtime_error("cannot create " + path);
    db.Open(path);
    return path;
}

// File > Import of the office's list into an empty phonebook, without and
// with the duplicate check, as the window runs it (the window's pause
// between two batches of records does nothing here).
void BM_ImportOfficeList(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Database db{PhonebookRecord::NumberFields()};
        FreshPhonebook(db);
        // The list is made once, before the first import is timed.
        const std::string& file = OfficeFile();
        state.ResumeTiming();
        PhonebookImport import(db, ',', state.range(0) != 0);
        import.Run(file);
        if (import.Counters().imported != kRecords) state.SkipWithError("records were not imported");
    }
    state.counters["records"] = kRecords;
}
BENCHMARK(BM_ImportOfficeList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The peer: a plain program writing the same records.
void BM_PlainProgramWritesTheSameRecords(benchmark::State& state) {
    for (auto _ : state)
        if (qvbench::WritePlainRecords(Folder() + "/plain.dat", OfficeFile()) != kRecords)
            state.SkipWithError("records were not written");
    state.counters["records"] = kRecords;
}
BENCHMARK(BM_PlainProgramWritesTheSameRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/qvbench-phonebook-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 1;
    Folder() = folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
