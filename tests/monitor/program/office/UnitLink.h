#pragma once
// The day's hold on its unit (tools/office-unit): the process, the lines
// the day tells it and everything it tells back, each kept with its time.
#include "tests/monitor/program/office/DayLog.h"

#include <QProcess>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {
class NetLab;
}

namespace officeday {

struct Told {
    long long wallMs;   // when the day read it
    std::string text;
};

class UnitLink {
public:
    explicit UnitLink(DayLog& log) : log_(log) {}
    ~UnitLink();
    UnitLink(const UnitLink&) = delete;
    UnitLink& operator=(const UnitLink&) = delete;

    // Starts the unit with args, inside the lab's host when lab is given;
    // false, with why, when it did not say it was ready.
    bool Start(const QStringList& args, qvtest::NetLab* lab, int host, std::string& whyNot);
    // A line for the unit; false when it did not take it.
    bool Say(const std::string& line);
    // Reads what the unit told meanwhile.
    void Pump();
    const std::vector<Told>& Heard() const { return heard_; }
    // The first thing told at or after from that passes, or npos.
    std::size_t Find(std::size_t from, const std::function<bool(const std::string&)>& passes) const;
    void Quit();

private:
    DayLog& log_;
    std::unique_ptr<QProcess> own_;
    QProcess* process_ = nullptr;
    std::vector<Told> heard_;
};

// Whether a told text is the one awaited: the same, or it goes on after a
// blank (an awaited text that ends in a blank takes any rest).
bool Tells(const std::string& told, const std::string& awaited);

}  // namespace officeday
