#pragma once
// A Hayes modem on a pseudo-terminal, as the dialer and the numeric pages
// talk to one: it takes AT commands ended by CR, answers OK (ERROR for
// what is no AT command), goes off hook for ATD, leaves a call on the
// escape "+++" followed by a quiet guard time, hangs up for ATH. Every
// byte received is logged with the milliseconds since start.
#include <chrono>
#include <cstdio>
#include <string>

namespace modemsim {

struct Options {
    std::string log;    // received bytes, "ms HEX" one a line
    std::string link;   // symlink made to the pty
    bool echo = false;  // echo what is received, as E1 does
    int guardMs = 500;  // quiet time after "+++" before the modem says OK
};

class ModemSimulator {
public:
    explicit ModemSimulator(Options options);
    ~ModemSimulator();

    // Opens the pty; prints its path as the first line of stdout.
    bool Open();
    // Runs until SIGTERM or SIGINT. Each command and answer is printed
    // to stdout as "ms < command" or "ms > answer".
    int Run();

private:
    void OnByte(char c);
    void OnCommand(const std::string& line);
    void Answer(const std::string& text);
    void Send(const std::string& bytes);
    void CheckEscape();
    long long NowMs() const;

    Options options_;
    int master_ = -1;
    std::FILE* log_ = nullptr;
    std::chrono::steady_clock::time_point start_;
    std::string command_;
    bool offHook_ = false;
    int pluses_ = 0;             // "+" received in a row
    long long escapeAt_ = -1;    // when the third "+" came, -1 when none waits
};

}  // namespace modemsim
