#pragma once
// The contact card: one contact of the contacts folder shown for reading
// and editing (a caller popped or looked up), or a new contact filled from
// a call for the user to complete. Nothing is written until Save: a new
// contact becomes a file of its own in the contacts folder, an edited one
// is written back into its file, every line the card does not show kept.
// Files are written to a temporary file and renamed. Several cards can be
// open; a contact already shown is brought to the front.
#include "monitor/phonebook/contacts/ContactsIndex.h"
#include "monitor/phonebook/contacts/VCardWriter.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QGridLayout;

namespace contactswindow {

class ContactCard final : public QWidget {
    Q_OBJECT
public:
    // An existing contact; nullptr when its card cannot be read any more.
    static ContactCard* ShowContact(QWidget* owner, const contacts::ContactRef& ref);
    // A new contact to be saved into folder.
    static ContactCard* ShowNew(QWidget* owner, const contacts::ContactDraft& draft, const std::string& folder);
    // The open cards (tests).
    static std::vector<ContactCard*> Open();

    // True when the contact was written.
    bool Save();
    // The draft as the boxes hold it.
    contacts::ContactDraft Draft() const;
    bool Changed() const;
    const std::optional<contacts::ContactRef>& Ref() const { return ref_; }
    // The file a new contact was written to, once saved.
    const std::string& SavedFile() const { return savedFile_; }

    QLineEdit *tFullName = nullptr, *tCompany = nullptr, *tCity = nullptr, *tState = nullptr, *tZip = nullptr,
              *tCountry = nullptr, *tEmail = nullptr;
    QPlainTextEdit *tStreet = nullptr, *tNotes = nullptr;
    std::vector<QComboBox*> cKind;
    std::vector<QLineEdit*> tNumber;
    QPushButton *cAddNumber = nullptr, *cSave = nullptr, *cClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ContactCard(QWidget* owner, contacts::ContactDraft draft);
    void BuildControls();
    void AddNumberRow(const contacts::ContactDraft::Number& number);
    void Fill(const contacts::ContactDraft& draft);
    void SetCaption();
    bool SaveNew(const contacts::ContactDraft& draft);
    bool SaveExisting(const contacts::ContactDraft& draft);

    contacts::ContactDraft loaded_;
    std::optional<contacts::ContactRef> ref_;
    // The card's bytes as read, so a save finds it again in its file and
    // refuses when another program changed it meanwhile.
    std::string cardBytes_;
    std::string folder_;
    std::string savedFile_;
    QGridLayout* numbers_ = nullptr;
};

// A new file name in folder for a contact: its unique identifier + ".vcf".
std::string NewContactUid();

}  // namespace contactswindow
