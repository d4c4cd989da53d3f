#include "reports/generator/ReportState.h"

#include "platform/Folders.h"

void ReportState::SetDetailColumnStarts() {
    // End Time has no start of its own; the reports that show it place it.
    DetailColumns = {0.5f, 1.0f, 4.25f, 4.5f, 5.7f, 0.0f, 5.85f, 6.7f, 6.95f, 7.5f, 7.65f};
}

std::string ReportState::DataFile(const std::string& name) const {
    if (DataPath.empty()) return {};
    return platform::folders::ResolveCaseBlind(DataPath, name);
}
