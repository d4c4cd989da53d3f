#pragma once
// A Whozz Calling 4/8 on the master side of a pseudo-terminal, played by
// the test itself, so a call comes exactly when the test has set up what
// it is to meet: it answers every "V" with its properties (all toggles
// set, so the monitor sends only the clock), and sends the records the
// test gives it.
#include <string>

namespace programtest {

class PtyUnit {
public:
    PtyUnit();
    ~PtyUnit();
    PtyUnit(const PtyUnit&) = delete;
    PtyUnit& operator=(const PtyUnit&) = delete;

    // The monitor's end; empty when no pseudo-terminal could be made.
    const std::string& path() const { return path_; }

    // Handles what the monitor sends until it has sent text (after what
    // the last wait found); false when ms pass first.
    bool WaitForReceived(const std::string& text, int ms);
    void Send(const std::string& bytes);

private:
    void Pump();

    int master_ = -1;
    std::string path_;
    std::string received_;
    std::size_t from_ = 0;
};

}  // namespace programtest
