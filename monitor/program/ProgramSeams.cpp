#include "monitor/program/ProgramSeams.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    return seams;
}

}  // namespace program
