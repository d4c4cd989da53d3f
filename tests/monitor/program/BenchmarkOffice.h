#pragma once
// An office's monitor for the whole-program benchmarks: its data folder
// (settings, a phonebook, months of calls in the call log), home, settings
// and runtime folders in one temporary folder, and the environment that
// points a program there, on the X display of $DISPLAY.
#include <filesystem>
#include <string>
#include <vector>

namespace qvbench {

class BenchmarkOffice {
public:
    // settings: the text of "Quorvane.ini".
    explicit BenchmarkOffice(const std::string& settings);
    ~BenchmarkOffice();
    BenchmarkOffice(const BenchmarkOffice&) = delete;
    BenchmarkOffice& operator=(const BenchmarkOffice&) = delete;

    // A phonebook of that many contacts (LargePhonebook.h).
    void WritePhonebook(int contacts) const;
    // days of calls, callsADay each, up to today.
    void WriteCallLog(int days, int callsADay) const;

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path Data() const;
    // The folder the monitor reads contacts from when none is chosen.
    std::filesystem::path ContactsFolder() const { return root_ / "data/contacts"; }

    // The environment, with extra entries ("NAME=value") after it; with
    // loaderStatistics, the dynamic loader writes its own to LoaderLog().<pid>.
    std::vector<std::string> Environment(bool loaderStatistics, const std::vector<std::string>& extra = {}) const;
    std::string LoaderLog() const { return (root_ / "loader").string(); }

private:
    std::filesystem::path root_;
};

}  // namespace qvbench
