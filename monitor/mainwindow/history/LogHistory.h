#pragma once
// The caller list filled from the call log: the calls of the last
// [Call Logging] ScrollBack days, incoming ones only unless all calls are
// shown. At start, after a download, on refresh, the in/out switch, the
// date column's click and after the call log was edited.
namespace mainwindow {
class fMain;
}

namespace historywindow {

void LogHistory(mainwindow::fMain& window);

}  // namespace historywindow
