/*
 * Runs the office-unit program either on a lab host or as an owned QProcess, and appends each line
 * it prints, with the wall time it was read, to heard_. The day tells it lines on stdin and waits
 * for it to answer "ok <line>" or "error...". Because heard_ only grows, an index from Find or
 * Heard().size() stays a valid mark for later waits. Tells matches an awaited text word by word
 * against a told line.
 */
#include "tests/monitor/program/office/UnitLink.h"

#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Waiting.h"

namespace officeday {

bool Tells(const std::string& told, const std::string& awaited) {
    if (told.rfind(awaited, 0) != 0) return false;
    // "heard download" matches "heard download" and "heard download 3" but not "heard downloads";
    // an awaited "heard clock " matches any rest.
    return told.size() == awaited.size() || awaited.back() == ' ' || told[awaited.size()] == ' ';
}

UnitLink::~UnitLink() { Quit(); }

bool UnitLink::Start(const QStringList& args, qvtest::NetLab* lab, int host, std::string& whyNot) {
    const std::string program = qvtest::BinFolder() + "/office-unit";
    if (lab) {
        process_ = &lab->Start(host, program, args);
    } else {
        own_ = std::make_unique<QProcess>();
        process_ = own_.get();
        process_->start(QString::fromStdString(program), args);
    }
    // Waits up to 10 s for the first line or the process's exit; only a first line of "ready"
    // counts as started.
    const bool ready = qvtest::WaitFor(
        [&] {
            Pump();
            return !heard_.empty() || process_->state() == QProcess::NotRunning;
        },
        10000);
    if (ready && !heard_.empty() && heard_.front().text == "ready") return true;
    whyNot = "the unit did not start: " + process_->readAllStandardError().toStdString();
    return false;
}

void UnitLink::Pump() {
    if (!process_) return;
    while (process_->canReadLine()) {
        std::string line = process_->readLine().toStdString();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        heard_.push_back({WallMs(), line});
        log_.Add("unit: " + line);
    }
    // Qt reads the pipe as events come; a read here keeps up without them.
    if (process_->state() == QProcess::Running) process_->waitForReadyRead(0);
}

bool UnitLink::Say(const std::string& line) {
    if (!process_ || process_->state() != QProcess::Running) return false;
    // Only answers told after this mark count, so an earlier "ok" for the same line cannot end the
    // wait.
    const std::size_t from = heard_.size();
    process_->write((line + "\n").c_str());
    process_->waitForBytesWritten(2000);
    return qvtest::WaitFor(
        [&] {
            Pump();
            // A line starting "error" also ends the wait and makes the result true; false comes
            // only when the process is not running or 10 s pass with neither answer.
            return Find(from, [&](const std::string& told) { return told == "ok " + line || told.rfind("error", 0) == 0; }) !=
                   std::string::npos;
        },
        10000);
}

std::size_t UnitLink::Find(std::size_t from, const std::function<bool(const std::string&)>& passes) const {
    // Linear scan from from; a from at or past the end gives npos.
    for (std::size_t i = from; i < heard_.size(); ++i)
        if (passes(heard_[i].text)) return i;
    return std::string::npos;
}

void UnitLink::Quit() {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->write("quit\n");
    // The unit gets 3 s to quit before it is killed; the last Pump keeps its final lines. The
    // destructor calls this.
    if (!process_->waitForFinished(3000)) process_->kill();
    process_->waitForFinished(1000);
    Pump();
}

}  // namespace officeday
