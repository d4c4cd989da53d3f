#include "monitor/program/ProgramSeams.h"

#include "monitor/notify/alerts/AlertParts.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    notify::InstallAlertSeams(seams);
    return seams;
}

}  // namespace program
