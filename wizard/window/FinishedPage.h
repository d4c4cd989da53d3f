#pragma once
// Page 7: the last page before Finish.
#include <QWidget>

namespace wizard {

class FinishedPage final : public QWidget {
    Q_OBJECT
public:
    explicit FinishedPage(QWidget* parent = nullptr);
};

}  // namespace wizard
