#pragma once
// The preview's "Find Text" window: a text to look for and Find Next,
// which shows the next place of the text in the document, page turned and
// the place marked.
#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

class FindForm : public QDialog {
    Q_OBJECT
public:
    // What the window looks in: the document the preview shows.
    class Document {
    public:
        virtual ~Document() = default;
        // Shows the next place of text after the last one found; false
        // when the document holds it nowhere.
        virtual bool FindNext(const std::string& text, bool matchCase) = 0;
    };

    // A window of owner's (kept above it) that looks in document.
    FindForm(QWidget& owner, Document& document);

    QLineEdit* FindText = nullptr;
    QCheckBox* MatchCase = nullptr;
    QPushButton* FindNextBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    void FindNext();

    Document& document_;
};
