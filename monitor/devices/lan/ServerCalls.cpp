/*
 * Keeps one record per line from the first news a client hears of a call until the call ends.
 * Received and StateChanged create the record on first news and note the call log's size at that
 * moment. Completed drops the record with no result. EndedByIdle and EndAll turn each record that
 * holds a caller into a LostCall through Ended. A line that only rang yields nothing when it ends.
 */
#include "monitor/devices/lan/ServerCalls.h"

#include "monitor/devices/LineCallState.h"

#include <algorithm>
#include <cmath>

namespace lan {

void ServerCalls::Received(const ReceivedCall& call, std::int64_t tick, std::int64_t logSize) {
    // A caller on a line that had no news yet starts its call here, as on
    // the server.
    const auto [at, first] = lines_.try_emplace(call.line);
    // Only the first news sets the start and the log mark, so a caller that follows a ring keeps
    // the ring's start.
    if (first) {
        at->second.startTick = tick;
        at->second.logMark = logSize;
    }
    at->second.caller = call;
}

void ServerCalls::StateChanged(int line, devices::CallStateCode state, std::int64_t tick, std::int64_t logSize) {
    const auto [at, first] = lines_.try_emplace(line);
    Line& news = at->second;
    // On first news the log is marked here, but startTick stays 0 unless the state below sets it.
    if (first) news.logMark = logSize;
    if (state == devices::kStateRinging) ++news.rings;
    if (state == devices::kStateAnswered) news.answered = true;
    // Each ring, the answer or an outgoing start restarts the clock, so the duration runs from the
    // last of them.
    if (state == devices::kStateRinging || state == devices::kStateAnswered || state == devices::kStateOutbound)
        news.startTick = tick;
}

void ServerCalls::Completed(int line) { lines_.erase(line); }

std::optional<LostCall> ServerCalls::EndedByIdle(int line, std::int64_t tick) {
    const auto at = lines_.find(line);
    if (at == lines_.end()) return std::nullopt;
    // The record is copied before erase, because erase invalidates at.
    const Line news = at->second;
    lines_.erase(at);
    if (!news.caller) return std::nullopt;
    return Ended(*news.caller, news, tick);
}

std::vector<LostCall> ServerCalls::EndAll(std::int64_t tick) {
    std::vector<LostCall> ended;
    for (const auto& [number, news] : lines_)
        if (news.caller) ended.push_back(Ended(*news.caller, news, tick));
    lines_.clear();
    return ended;
}

LostCall ServerCalls::Ended(const ReceivedCall& caller, const Line& line, std::int64_t tick) {
    LostCall lost;
    lost.logMark = line.logMark;
    CompletedCall& call = lost.call;
    call.line = caller.line;
    call.number = caller.number;
    call.name = caller.name;
    call.time = caller.time;
    call.callType = caller.inOut;
    // A tick earlier than the start counts as 0 ms; 2500 ms gives llround(2.5) = 3 s, and 2499 ms
    // gives 2 s.
    const std::int64_t ms = std::max<std::int64_t>(tick - line.startTick, 0);
    call.duration = static_cast<std::int32_t>(std::llround(static_cast<double>(ms) / 1000.0));
    call.answered = line.answered;
    // A line that never rang reports an empty text rather than "0".
    call.rings = line.rings > 0 ? std::to_string(line.rings) : "";
    return lost;
}

}  // namespace lan
