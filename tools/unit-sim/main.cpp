// unit-sim: a caller-ID unit on a pseudo-terminal, for tests and demos.
// See README.md for the options and the script format.
#include "tools/unit-sim/EthernetSimulator.h"
#include "tools/unit-sim/UnitSimulator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Both callers exit with status 2 after this.
void Usage() {
    std::fprintf(stderr,
                 "usage: unit-sim [--model N] [--lines N] [--script FILE] [--log FILE]\n"
                 "                [--link PATH] [--toggles TEXT] [--model-reply TEXT]\n"
                 "                [--erase-ms N] [--echo-ms N] [--silent] [--exit-after-script]\n"
                 "                [--unplug-after N] [--pause-after N --pause-ms M]\n"
                 "       unit-sim --ethernet [--unit ID]... [--bind ADDR] [--port N] [--to ADDR]\n"
                 "                [--broadcast ADDR] [--dest-mac HEX] [--send-twice] and the options above\n");
}

}  // namespace

// Options are read in order, and a later one overrides an earlier one. Numbers go through atoi, so
// a non-number becomes 0. --unit may repeat, and each use adds an id.
int main(int argc, char** argv) {
    unitsim::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value; an option at the end without one prints
        // usage and exits with 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--model") options.model = std::atoi(value().c_str());
        else if (arg == "--lines") options.lines = std::atoi(value().c_str());
        else if (arg == "--script") options.script = value();
        else if (arg == "--log") options.log = value();
        else if (arg == "--link") options.link = value();
        else if (arg == "--toggles") options.toggles = value();
        else if (arg == "--model-reply") options.modelReply = value();
        else if (arg == "--erase-ms") options.eraseMs = std::atoi(value().c_str());
        else if (arg == "--echo-ms") options.echoMs = std::atoi(value().c_str());
        else if (arg == "--silent") options.silent = true;
        else if (arg == "--exit-after-script") options.exitAfterScript = true;
        else if (arg == "--unplug-after") options.unplugAfter = std::atoi(value().c_str());
        else if (arg == "--pause-after") options.pauseAfter = std::atoi(value().c_str());
        else if (arg == "--pause-ms") options.pauseMs = std::atoi(value().c_str());
        else if (arg == "--ethernet") options.ethernet = true;
        else if (arg == "--unit") options.units.push_back(value());
        else if (arg == "--bind") options.bind = value();
        else if (arg == "--port") options.port = std::atoi(value().c_str());
        else if (arg == "--to") options.to = value();
        else if (arg == "--broadcast") options.broadcast = value();
        else if (arg == "--dest-mac") options.destMac = value();
        else if (arg == "--send-twice") options.sendTwice = true;
        else {
            // Any unrecognised argument, including a stray value, ends with usage and status 2.
            Usage();
            return 2;
        }
    }
    // --ethernet runs the UDP units instead of the pty; a failed open reports the system error and
    // returns 2.
    if (options.ethernet) {
        unitsim::EthernetSimulator units(options);
        if (!units.Open()) {
            std::perror("unit-sim: cannot open the units' UDP socket");
            return 2;
        }
        return units.Run();
    }
    // Open prints the pty path on stdout before the run begins.
    unitsim::UnitSimulator simulator(options);
    if (!simulator.Open()) {
        std::perror("unit-sim: cannot open a pseudo-terminal");
        return 2;
    }
    return simulator.Run();
}
