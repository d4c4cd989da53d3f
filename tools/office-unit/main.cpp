// office-unit: a caller-ID unit that keeps a ledger of every call it saw,
// driven line by line on stdin. See README.md.
#include "tools/office-unit/OfficeUnit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Printed to standard error whenever the arguments can't be read; every caller then ends the
// program with status 2.
void Usage() {
    std::fprintf(stderr,
                 "usage: office-unit --model N [--lines N] --port PATH --ledger FILE [--toggles TEXT]\n"
                 "                   [--model-reply TEXT] [--erase-ms N] [--pause-after N --pause-ms N]\n"
                 "       office-unit --ethernet [--own ADDR] [--to ADDR] and the options above but --port\n");
}

}  // namespace

int main(int argc, char** argv) {
    officeunit::UnitOptions options;
    // Every option but --ethernet takes the next argument as its value, so a value-taking option
    // in last place fails with the usage text. Options not given keep the UnitOptions defaults.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ethernet") {
            options.ethernet = true;
            continue;
        }
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        const std::string value = argv[++i];
        // std::atoi turns text that is not a number into 0 without any error, so "--lines x" sets
        // lines to 0.
        if (arg == "--model") options.model = std::atoi(value.c_str());
        else if (arg == "--lines") options.lines = std::atoi(value.c_str());
        else if (arg == "--port") options.port = value;
        else if (arg == "--own") options.own = value;
        else if (arg == "--to") options.to = value;
        else if (arg == "--ledger") options.ledger = value;
        else if (arg == "--toggles") options.toggles = value;
        else if (arg == "--model-reply") options.modelReply = value;
        else if (arg == "--erase-ms") options.eraseMs = std::atoi(value.c_str());
        else if (arg == "--pause-after") options.pauseAfter = std::atoi(value.c_str());
        else if (arg == "--pause-ms") options.pauseMs = std::atoi(value.c_str());
        else {
            Usage();
            return 2;
        }
    }
    officeunit::OfficeUnit unit(options);
    std::string why;
    // Open reports why it failed in why. Run is reached only once the unit is open, and its result
    // becomes the exit status.
    if (!unit.Open(why)) {
        std::fprintf(stderr, "office-unit: %s\n", why.c_str());
        return 2;
    }
    return unit.Run();
}
