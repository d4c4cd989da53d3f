#pragma once
// The caller list's columns, in the order the list shows them. The model
// and the layout arithmetic both count them from here, so a column added
// is added once.

namespace mainwindow {

struct CallerListColumn {
    enum Column { Line, Name, Number, DateTime, Type, Duration, Answered, Ring, ColumnCount };
};

}  // namespace mainwindow
