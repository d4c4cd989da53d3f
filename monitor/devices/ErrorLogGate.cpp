/*
 * Admit counts each sender's lines in a minute that starts with its first line; once that minute
 * is over, the sender's next line writes the held count and opens a fresh minute. Tracked keeps
 * the map within its cap, and GatedDriverHost passes error lines through the gate under the sender
 * it was last given.
 */
#include "monitor/devices/ErrorLogGate.h"

#include "platform/Clock.h"

namespace devices {

std::string ErrorLogGate::Tracked(const std::string& sender, std::int64_t nowMs) {
    // A known sender, or room left, keeps its own name; only when the map is full are expired
    // senders with nothing held pruned, and if none go, the line counts under the shared name.
    if (senders_.count(sender) != 0 || senders_.size() < kSendersTracked) return sender;
    // Senders whose minute is over and whose count is written have no
    // more to say: their places go to new ones.
    for (auto it = senders_.begin(); it != senders_.end();)
        it = nowMs - it->second.start >= kMinuteMs && it->second.held == 0 ? senders_.erase(it) : std::next(it);
    return senders_.size() < kSendersTracked ? sender : "other senders";
}

std::vector<std::string> ErrorLogGate::Admit(const std::string& sender, std::int64_t nowMs, const std::string& line) {
    const std::string who = Tracked(sender, nowMs);
    Minute& minute = senders_.try_emplace(who, Minute{nowMs, 0, 0}).first->second;
    std::vector<std::string> out;
    // The minute ends only at the sender's next line: with three lines held and that line at
    // start+61000 ms, the count line comes out, then the line itself as the first of its new
    // minute.
    if (nowMs - minute.start >= kMinuteMs) {
        if (minute.held > 0)
            out.push_back(std::to_string(minute.held) + " more error lines from " + who +
                          " were not written in the minute before");
        minute = Minute{nowMs, 0, 0};
    }
    if (minute.written < kLinesPerMinute) {
        ++minute.written;
        out.push_back(line);
    } else if (minute.held++ == 0) {
        out.push_back("Further error lines from " + who + " are counted, not written, for the rest of the minute");
    }
    return out;
}

std::string DroppedDatagramsLine(std::uint16_t port, std::uint64_t dropped, std::uint64_t sinceBound) {
    return DroppedDatagramsSender(port) + ": the system dropped " + std::to_string(dropped) +
           " datagrams that came faster than they were read (" + std::to_string(sinceBound) +
           " since the port was opened)";
}

std::string DroppedDatagramsSender(std::uint16_t port) { return "UDP port " + std::to_string(port); }

void GatedDriverHost::WriteErrorLog(const std::string& text) {
    // Outside a datagram the text goes straight through, uncounted.
    if (sender_.empty()) {
        host_->WriteErrorLog(text);
        return;
    }
    for (const std::string& line : gate_.Admit(sender_, platform::clock().TickMs(), text)) host_->WriteErrorLog(line);
}

}  // namespace devices
