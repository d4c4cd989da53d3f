#pragma once
// The preview's "Find Text" window: a text to look for and Find Next,
// which shows the next place of the text in the document, page turned and
// the place marked.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class PreviewForm;

class FindForm : public QDialog {
    Q_OBJECT
public:
    explicit FindForm(PreviewForm& preview);

    QLineEdit* FindText = nullptr;
    QCheckBox* MatchCase = nullptr;
    QPushButton* FindNextBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    void FindNext();

    PreviewForm& preview_;
};
