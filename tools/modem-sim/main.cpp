// modem-sim: a Hayes modem on a pseudo-terminal, for tests and demos.
// See README.md for the options.
#include "tools/modem-sim/ModemSimulator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Only prints the usage text to stderr; each caller then ends the program with status 2.
void Usage() { std::fprintf(stderr, "usage: modem-sim [--log FILE] [--link PATH] [--echo] [--guard-ms N]\n"); }

}  // namespace

int main(int argc, char** argv) {
    modemsim::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the current flag's value and advances i past it, so the value
        // is never parsed as a flag. When the flag is the last argument it prints usage and exits
        // with 2 straight from inside the loop.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--log") options.log = value();
        else if (arg == "--link") options.link = value();
        else if (arg == "--echo") options.echo = true;
        else if (arg == "--guard-ms") options.guardMs = std::atoi(value().c_str());
        else {
            Usage();
            return 2;
        }
    }
    modemsim::ModemSimulator modem(options);
    // The pseudo-terminal must open before Run. On failure perror adds the errno text to the
    // message.
    if (!modem.Open()) {
        std::perror("modem-sim: cannot open a pseudo-terminal");
        return 2;
    }
    return modem.Run();
}
