#pragma once
// The server's calls under way, as a client heard them: each line's call
// from its first news (a ring, the answer, an outgoing call, the caller)
// until the server completes it. A server ends its calls with COMPLETE; one
// that was ended and started again during a call knows nothing of it and
// only reports the line idle when the call is over, and one that says
// goodbye will complete none of its calls. Such a call ends here, with what
// the client heard of it: the server's caller and time, the rings it
// reported, answered once it said so, and lasting, as the server counts a
// call, from its last ring, its answer or the start of an outgoing call.
#include "monitor/devices/lan/NetMessage.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace lan {

class ServerCalls {
public:
    // tick: the clock's tick (ms) when the message came.
    void Received(const ReceivedCall& call, std::int64_t tick);
    // A state other than idle.
    void StateChanged(int line, devices::CallStateCode state, std::int64_t tick);
    // The server completed the line's call itself.
    void Completed(int line);
    // The line is idle: the call the server did not complete, if any.
    std::optional<CompletedCall> EndedByIdle(int line, std::int64_t tick);
    // The server went away: every call it had under way.
    std::vector<CompletedCall> EndAll(std::int64_t tick);

private:
    struct Line {
        std::optional<ReceivedCall> caller;  // none for a line that only rang
        std::int64_t startTick = 0;
        bool answered = false;
        int rings = 0;
    };
    static CompletedCall Ended(const ReceivedCall& caller, const Line& line, std::int64_t tick);

    std::map<int, Line> lines_;
};

}  // namespace lan
