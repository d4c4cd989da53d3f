#pragma once
// The monitor's start: one copy only, not beside the Ethernet utilities,
// the data folder settled, the run's paths fixed, an empty call log made,
// then the splash, whose timer loads the main window.
#include "monitor/core/startup/ConflictingApps.h"
#include "monitor/core/startup/DataFolderSetup.h"

#include <functional>

namespace modMain {

struct StartupHooks {
    // Shows the splash window; the default shows an empty stand-in window.
    std::function<void()> ShowSplash;
    WindowFinder WindowExists;
    WizardRunner RunWizard;
};

// The real splash is the main window's; until it is wired this stands in.
void ShowStandInSplash();
StartupHooks DefaultStartupHooks();

enum class StartupResult {
    Run,  // the splash is up: run the event loop
    End,  // the program ends now
};

struct StartupOutcome {
    StartupResult result;
    int exitCode;
};

StartupOutcome Main(const StartupHooks& hooks = DefaultStartupHooks());

// Once Main let this copy run: each later start of the program (which ends
// at once) calls show from the event loop. Nothing when Main did not run.
void OnLaterStart(std::function<void()> show);

}  // namespace modMain
