#include "monitor/program/ProgramSeams.h"

#include "monitor/program/CallIdElDriver.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    InstallEthernetDriver(seams);
    return seams;
}

}  // namespace program
