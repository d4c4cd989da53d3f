#pragma once
// A path in a label: shortened in the middle when the label is too narrow
// for it, so both its start and its last folders show, with the whole path
// as the label's tip.
#include <QLabel>

namespace phonebookforms {

class ElidedPathLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedPathLabel(QWidget* parent = nullptr);

    void SetPath(const QString& path);
    const QString& Path() const { return path_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();

    QString path_;
};

}  // namespace phonebookforms
