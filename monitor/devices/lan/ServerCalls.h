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
// Each call keeps where the call log ended when its first news came: a
// line appended before it is none of this call's.
#include "monitor/devices/lan/NetMessage.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace lan {

// A call the server will not complete, and the size of the call log when
// the client first heard of it.
struct LostCall {
    CompletedCall call;
    std::int64_t logMark = 0;
};

class ServerCalls {
public:
    // tick: the clock's tick (ms) when the message came; logSize: the call
    // log's size then.
    void Received(const ReceivedCall& call, std::int64_t tick, std::int64_t logSize);
    // A state other than idle.
    void StateChanged(int line, devices::CallStateCode state, std::int64_t tick, std::int64_t logSize);
    // The server completed the line's call itself.
    void Completed(int line);
    // The line is idle: the call the server did not complete, if any.
    std::optional<LostCall> EndedByIdle(int line, std::int64_t tick);
    // The server went away: every call it had under way.
    std::vector<LostCall> EndAll(std::int64_t tick);

private:
    struct Line {
        std::optional<ReceivedCall> caller;  // none for a line that only rang
        std::int64_t logMark = 0;
        std::int64_t startTick = 0;
        bool answered = false;
        int rings = 0;
    };
    static LostCall Ended(const ReceivedCall& caller, const Line& line, std::int64_t tick);

    std::map<int, Line> lines_;
};

}  // namespace lan
