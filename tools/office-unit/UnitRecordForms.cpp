#include "tools/office-unit/UnitRecordForms.h"

#include <algorithm>
#include <cstdio>

namespace officeunit {
namespace {

// Comma family: "type,...,line". A ring is state 1, an answer 3, the end 0
// and a call out 4, then its dialed digits (type 3 on a Rochelle, 5 on a
// YES Identifier).
std::vector<std::string> CommaRecords(const UnitModel& model, const UnitCall& call, CallMoment moment) {
    const std::string line = "," + std::to_string(call.line);
    switch (moment) {
    case CallMoment::Start:
        if (call.outgoing) return {"2,4" + line, (model.code == 1 ? "3," : "5,") + call.number + line};
        return {"2,1" + line, "1," + call.number + "," + call.name + line};
    case CallMoment::Answer:
        return {"2,3" + line};
    case CallMoment::End:
        return {"2,0" + line};
    }
    return {};
}

// Whozz family: "LL K X DDDD G Ar mm/dd hh:mm AM [number [name]]": the
// line, the kind (I in, O out, R ring, F off hook, N on hook), start or
// end, the seconds, the rings, the unit's date and time, then the caller.
std::string WhozzRecord(const UnitCall& call, char kind, char edge, int seconds, const std::tm& at,
                        bool withCaller) {
    char head[80];
    char clock[24];
    std::strftime(clock, sizeof clock, "%m/%d %I:%M %p", &at);
    std::snprintf(head, sizeof head, "%02d %c %c %04d G A%d %s", call.line, kind, edge, std::clamp(seconds, 0, 9999),
                  std::clamp(call.rings, 0, 9), clock);
    std::string record = head;
    if (withCaller) record += " " + call.number;
    if (withCaller && kind == 'I' && edge == 'S' && !call.name.empty()) record += " " + call.name;
    return record;
}

std::vector<std::string> WhozzRecords(const UnitCall& call, CallMoment moment, const std::tm& at) {
    const char direction = call.outgoing ? 'O' : 'I';
    switch (moment) {
    case CallMoment::Start:
        if (call.outgoing) return {WhozzRecord(call, 'F', '-', 0, at, false), WhozzRecord(call, 'O', 'S', 0, at, true)};
        return {WhozzRecord(call, 'R', '-', 0, at, false), WhozzRecord(call, 'I', 'S', 0, at, true)};
    case CallMoment::Answer:
        return {WhozzRecord(call, 'F', '-', 0, at, false)};
    case CallMoment::End: {
        std::vector<std::string> records;
        if (call.OffHook()) records.push_back(WhozzRecord(call, 'N', '-', 0, at, false));
        records.push_back(WhozzRecord(call, direction, 'E', call.KeptSeconds(), at, true));
        return records;
    }
    }
    return {};
}

// "slot,mmddhhnn,number,name,direction,seconds,line": the direction 1 for
// a call out on a Rochelle, else 0; on a YES Identifier O, else the rings.
std::string CommaKept(const UnitModel& model, const UnitCall& call, int n, const std::tm& started) {
    char head[40];
    std::snprintf(head, sizeof head, "%03d,%02d%02d%02d%02d,", n % 1000, started.tm_mon + 1, started.tm_mday,
                  started.tm_hour, started.tm_min);
    const std::string direction =
        model.code == 1 ? (call.outgoing ? "1" : "0") : (call.outgoing ? "O" : std::to_string(call.rings));
    return head + call.number + "," + call.name + "," + direction + "," + std::to_string(call.KeptSeconds()) + "," +
           std::to_string(call.line);
}

// "slot line mm/dd hh:mm I|O E seconds G Arings number", fixed widths, the
// name from the fiftieth character.
std::string WhozzKept(const UnitCall& call, int n, const std::tm& started) {
    char head[80];
    std::snprintf(head, sizeof head, "%03d %02d %02d/%02d %02d:%02d %c E %04d G A%d %.15s", n % 1000, call.line,
                  started.tm_mon + 1, started.tm_mday, started.tm_hour, started.tm_min, call.outgoing ? 'O' : 'I',
                  std::clamp(call.KeptSeconds(), 0, 9999), std::clamp(call.rings, 0, 9), call.number.c_str());
    std::string record = head;
    if (call.outgoing || call.name.empty()) return record;
    record.resize(std::max<std::size_t>(record.size(), 49), ' ');
    return record + call.name;
}

}  // namespace

std::vector<std::string> MomentRecords(const UnitModel& model, const UnitCall& call, CallMoment moment,
                                       const std::tm& at) {
    return model.family == Family::Comma ? CommaRecords(model, call, moment) : WhozzRecords(call, moment, at);
}

std::string KeptRecord(const UnitModel& model, const UnitCall& call, int n, const std::tm& started) {
    return model.family == Family::Comma ? CommaKept(model, call, n, started) : WhozzKept(call, n, started);
}

std::string PropertiesReply(const std::string& toggles, int lines) {
    return "V3.1 " + toggles + " 01 " + std::to_string(lines);
}

}  // namespace officeunit
