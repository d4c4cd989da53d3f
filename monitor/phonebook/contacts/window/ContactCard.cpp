/*
 * Shows one contact in a window of its own and writes it back as a vCard. The constructor fills
 * the boxes from a draft and keeps what they then hold in loaded_, which Changed compares against.
 * Save checks for a name or company, then writes through SaveNew or SaveExisting, and rebuilds the
 * number rows from the card as written. cardBytes_ carries the card's exact bytes from the opening
 * read, or the last save, to the next save, which finds the card by them. Every constructed card
 * sits in a registry until destroyed, so ShowContact can raise an open one.
 */
#include "monitor/phonebook/contacts/window/ContactCard.h"

#include "common/DataFolders.h"
#include "common/Utf8Text.h"
#include "common/WinVersion.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "platform/AnsiText.h"
#include "platform/ButtonKeys.h"
#include "platform/IniText.h"
#include "platform/MessageBoxes.h"
#include "platform/ReplacingFile.h"
#include "platform/RewrittenFile.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace contactswindow {
namespace {

using contacts::ContactDraft;
using contacts::PhoneField;

// The constructor adds each window and its destroyed signal removes it, so no pointer here
// outlives its window.
std::vector<ContactCard*>& openCards() {
    static std::vector<ContactCard*> cards;
    return cards;
}

// The length is passed so the whole UTF-8 string is converted, not just up to a NUL byte.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string U(const QString& text) { return text.toUtf8().toStdString(); }
// Line ends as the card keeps them in a note or street.
std::string Lines(const QPlainTextEdit* box) { return U(box->toPlainText()); }

// True only when every field matches and the numbers agree row by row in kind and text; the same
// numbers in another order, or one more empty row, count as a change.
bool SameDraft(const ContactDraft& a, const ContactDraft& b) {
    if (a.fullName != b.fullName || a.company != b.company || a.email != b.email || a.notes != b.notes) return false;
    const auto& x = a.address;
    const auto& y = b.address;
    if (x.street != y.street || x.city != y.city || x.state != y.state || x.zip != y.zip || x.country != y.country)
        return false;
    if (a.numbers.size() != b.numbers.size()) return false;
    for (std::size_t i = 0; i < a.numbers.size(); ++i)
        if (a.numbers[i].text != b.numbers[i].text || a.numbers[i].field != b.numbers[i].field) return false;
    return true;
}

constexpr const char* kTitle = DataFolders::kApplicationTitle;

QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    // The buddy makes the caption's & letter move focus to its box, e.g. Alt+N to the full name.
    label->setBuddy(buddy);
    return label;
}

QLineEdit* Box(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// The card whose bytes are these, preferring its old place in the file.
const contacts::VCard* FindCard(const std::vector<contacts::VCard>& cards, const std::string& bytes,
                                const std::string& card, std::size_t index) {
    // Compares the file's bytes from c.begin to c.end with the remembered card, so one changed
    // byte anywhere in the card means no match.
    const auto same = [&](const contacts::VCard& c) { return bytes.compare(c.begin, c.end - c.begin, card) == 0; };
    // The old index is tried first; otherwise the first identical card in file order wins, e.g. a
    // card pushed from index 2 to 3 by a card inserted before it is still found. nullptr when none
    // is identical.
    if (index < cards.size() && same(cards[index])) return &cards[index];
    for (const contacts::VCard& c : cards)
        if (same(c)) return &c;
    return nullptr;
}

}  // namespace

std::string NewContactUid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

ContactCard::ContactCard(QWidget* owner, ContactDraft draft) : QWidget(owner, Qt::Window), loaded_(std::move(draft)) {
    setObjectName("ContactCard");
    // An accepted close deletes the window, which fires destroyed and takes it out of the
    // registry.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    mainwindow::SetFormFont(this);
    Fill(loaded_);
    // loaded_ is read back from the boxes, so it holds the trimmed texts and the kinds as the
    // combo boxes give them; Changed() is false right after opening even if the card had, say, a
    // name with trailing spaces.
    loaded_ = Draft();
    openCards().push_back(this);
    connect(this, &QObject::destroyed, [this] {
        auto& cards = openCards();
        cards.erase(std::remove(cards.begin(), cards.end(), this), cards.end());
    });
}

std::vector<ContactCard*> ContactCard::Open() { return openCards(); }

ContactCard* ContactCard::ShowContact(QWidget* owner, const contacts::ContactRef& ref) {
    // A window already showing this contact is raised instead of opening a second one on the same
    // card.
    for (ContactCard* card : openCards()) {
        if (card->ref_ && *card->ref_ == ref) {
            WinVersion::ForceForeground(card);
            return card;
        }
    }
    const auto bytes = platform::ReadWholeFile(ref.file);
    const std::vector<contacts::VCard> cards = bytes ? contacts::ParseVCards(*bytes) : std::vector<contacts::VCard>{};
    // An unreadable file gives no cards, so it meets the same check as an index past the file's
    // last card.
    if (ref.card >= cards.size()) {
        platform::ShowBox("The contact could not be read from\r\n" + utf8text::Utf8ToAnsi(ref.file), platform::Buttons::OK,
                          platform::Icon::Exclamation, kTitle);
        return nullptr;
    }
    const contacts::VCard& card = cards[ref.card];
    auto* window = new ContactCard(owner, contacts::DraftOf(contacts::ContactOf(card)));
    window->ref_ = ref;
    window->cardBytes_ = bytes->substr(card.begin, card.end - card.begin);
    window->SetCaption();
    window->show();
    WinVersion::ForceForeground(window);
    return window;
}

ContactCard* ContactCard::ShowNew(QWidget* owner, const ContactDraft& draft, const std::string& folder) {
    ContactDraft padded = draft;
    // Room for the numbers a new contact usually gets.
    for (const PhoneField kind : {PhoneField::Business, PhoneField::Home, PhoneField::BusinessFax, PhoneField::Mobile}) {
        if (padded.numbers.size() >= 4) break;
        const bool used = std::any_of(padded.numbers.begin(), padded.numbers.end(),
                                      [&](const ContactDraft::Number& n) { return n.field == kind; });
        if (!used) padded.numbers.push_back({kind, ""});
    }
    // The empty rows become part of loaded_, so a fresh card counts as unchanged until something
    // is typed.
    auto* window = new ContactCard(owner, padded);
    window->folder_ = folder;
    window->SetCaption();
    window->show();
    WinVersion::ForceForeground(window);
    // ref_ stays empty until the first save; folder_ serves only SaveNew.
    window->tFullName->setFocus();
    return window;
}

void ContactCard::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    tFullName = Box(this, "tFullName");
    tCompany = Box(this, "tCompany");
    grid->addWidget(Caption(this, "Full &Name:", tFullName), 0, 0);
    grid->addWidget(tFullName, 0, 1, 1, 3);
    grid->addWidget(Caption(this, "C&ompany:", tCompany), 1, 0);
    grid->addWidget(tCompany, 1, 1, 1, 3);
    layout->addLayout(grid);

    auto* phones = new QWidget(this);
    phones->setObjectName("fPhones");
    numbers_ = new QGridLayout(phones);
    numbers_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("Phone numbers:", this));
    layout->addWidget(phones);
    cAddNumber = new QPushButton("Add N&umber", this);
    cAddNumber->setObjectName("cAddNumber");
    cAddNumber->setAutoDefault(false);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(cAddNumber);
    addRow->addStretch(1);
    layout->addLayout(addRow);
    // The new row is in the draft from now on, so adding a row alone makes the card Changed.
    connect(cAddNumber, &QPushButton::clicked, this, [this] {
        AddNumberRow({PhoneField::Other, ""});
        tNumber.back()->setFocus();
    });

    auto* address = new QGridLayout;
    tStreet = new QPlainTextEdit(this);
    tStreet->setObjectName("tStreet");
    // Tab moves on to the next box instead of being typed into the street or the notes.
    tStreet->setTabChangesFocus(true);
    tStreet->setFixedHeight(2 * tStreet->fontMetrics().lineSpacing() + 12);
    tCity = Box(this, "tCity");
    tState = Box(this, "tState");
    tZip = Box(this, "tZip");
    tCountry = Box(this, "tCountry");
    tEmail = Box(this, "tEmail");
    address->addWidget(Caption(this, "St&reet:", tStreet), 0, 0, Qt::AlignTop);
    address->addWidget(tStreet, 0, 1, 1, 3);
    address->addWidget(Caption(this, "C&ity:", tCity), 1, 0);
    address->addWidget(tCity, 1, 1);
    address->addWidget(Caption(this, "St&ate:", tState), 1, 2);
    address->addWidget(tState, 1, 3);
    address->addWidget(Caption(this, "&Zip/Postal:", tZip), 2, 0);
    address->addWidget(tZip, 2, 1);
    address->addWidget(Caption(this, "Countr&y:", tCountry), 2, 2);
    address->addWidget(tCountry, 2, 3);
    address->addWidget(Caption(this, "&E-mail:", tEmail), 3, 0);
    address->addWidget(tEmail, 3, 1, 1, 3);
    layout->addLayout(address);

    tNotes = new QPlainTextEdit(this);
    tNotes->setObjectName("tNotes");
    tNotes->setTabChangesFocus(true);
    tNotes->setMinimumHeight(5 * tNotes->fontMetrics().lineSpacing());
    layout->addWidget(Caption(this, "No&tes:", tNotes));
    // Stretch 1 gives the notes all extra height when the window grows.
    layout->addWidget(tNotes, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cSave = new QPushButton("&Save", this);
    cSave->setObjectName("cSave");
    cClose = new QPushButton("&Close", this);
    cClose->setObjectName("cClose");
    platform::PressOnEscape(cClose);
    for (QPushButton* b : {cSave, cClose}) {
        b->setAutoDefault(false);
        // Both buttons get the width of "Close" plus 40 pixels, so they come out equally wide.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance("Close") + 40);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(cClose, &QPushButton::clicked, this, [this] { close(); });
    setMinimumWidth(420);
}

void ContactCard::AddNumberRow(const ContactDraft::Number& number) {
    // The row number is the count of rows so far, so cKind[i] and tNumber[i] always belong to the
    // same row.
    const int row = static_cast<int>(tNumber.size());
    auto* kind = new QComboBox(numbers_->parentWidget());
    kind->setObjectName("cKind" + QString::number(row));
    for (const contacts::PhoneFieldInfo& info : contacts::PhoneFields())
        kind->addItem(info.caption, static_cast<int>(info.field));
    // The combo index is set to the field's numeric value, which holds only while PhoneFields()
    // lists the fields in the order of their values; Draft reads the field back from the item's
    // data instead.
    kind->setCurrentIndex(static_cast<int>(number.field));
    auto* box = new QLineEdit(Q(number.text), numbers_->parentWidget());
    box->setObjectName("tNumber" + QString::number(row));
    numbers_->addWidget(kind, row, 0);
    numbers_->addWidget(box, row, 1);
    numbers_->setColumnStretch(1, 1);
    cKind.push_back(kind);
    tNumber.push_back(box);
}

void ContactCard::Fill(const ContactDraft& draft) {
    tFullName->setText(Q(draft.fullName));
    tCompany->setText(Q(draft.company));
    // Rows are appended, not replaced; the constructor calls this once, before any row exists.
    for (const ContactDraft::Number& n : draft.numbers) AddNumberRow(n);
    tStreet->setPlainText(Q(draft.address.street));
    tCity->setText(Q(draft.address.city));
    tState->setText(Q(draft.address.state));
    tZip->setText(Q(draft.address.zip));
    tCountry->setText(Q(draft.address.country));
    tEmail->setText(Q(draft.email));
    tNotes->setPlainText(Q(draft.notes));
}

ContactDraft ContactCard::Draft() const {
    ContactDraft d;
    // Single-line boxes are trimmed, while street and notes keep their text and line ends as
    // typed.
    d.fullName = U(tFullName->text().trimmed());
    d.company = U(tCompany->text().trimmed());
    for (std::size_t i = 0; i < tNumber.size(); ++i)
        d.numbers.push_back({static_cast<PhoneField>(cKind[i]->currentData().toInt()), U(tNumber[i]->text().trimmed())});
    d.address = {Lines(tStreet), U(tCity->text().trimmed()), U(tState->text().trimmed()), U(tZip->text().trimmed()),
                 U(tCountry->text().trimmed())};
    d.email = U(tEmail->text().trimmed());
    d.notes = Lines(tNotes);
    return d;
}

bool ContactCard::Changed() const { return !SameDraft(Draft(), loaded_); }

void ContactCard::SetCaption() {
    const ContactDraft d = Draft();
    // Full name, else company, else "Untitled", taken from the boxes, so after a save the title
    // shows what was saved.
    const std::string name = !d.fullName.empty() ? d.fullName : !d.company.empty() ? d.company : "Untitled";
    setWindowTitle(Q(name) + " - Contact");
}

bool ContactCard::Save() {
    const ContactDraft draft = Draft();
    if (draft.fullName.empty() && draft.company.empty()) {
        platform::ShowBox("\r\nPlease enter a name or a company for this contact.", platform::Buttons::OK,
                          platform::Icon::Exclamation, kTitle);
        tFullName->setFocus();
        return false;
    }
    // A new card has no ref_ until SaveNew sets one, so a later Save of the same window rewrites
    // the file SaveNew made.
    const bool saved = ref_ ? SaveExisting(draft) : SaveNew(draft);
    if (!saved) return false;
    // The rows now stand for the card's numbers as written, in its order.
    const auto cards = contacts::ParseVCards(cardBytes_);
    if (!cards.empty()) {
        ContactDraft written = contacts::DraftOf(contacts::ContactOf(cards.front()));
        // Deleting a widget also takes it out of the grid.
        for (QComboBox* kind : cKind) delete kind;
        for (QLineEdit* box : tNumber) delete box;
        cKind.clear();
        tNumber.clear();
        for (const ContactDraft::Number& n : written.numbers) AddNumberRow(n);
    }
    // Changed() stays false until the next edit.
    loaded_ = Draft();
    SetCaption();
    return true;
}

bool ContactCard::SaveNew(const ContactDraft& draft) {
    const std::string uid = NewContactUid();
    // The one identifier names the file and goes into the card.
    const std::string path = folder_ + "/" + uid + ".vcf";
    const std::string text = contacts::NewVCardText(draft, uid);
    platform::ReplacingFile file(path);
    // Each step runs only after the previous one succeeded; on any failure the window keeps no
    // ref_, so the next Save tries a new file again.
    if (!file.ok() || !file.Write(text) || !file.Commit()) {
        platform::ShowBox("The contact could not be saved in\r\n" + utf8text::Utf8ToAnsi(folder_) + "\r\n\r\n" + file.error(),
                          platform::Buttons::OK, platform::Icon::Critical, kTitle);
        return false;
    }
    savedFile_ = path;
    // The file holds only this text, so its card is number 0 and the whole text is what the next
    // SaveExisting looks for.
    ref_ = contacts::ContactRef{path, 0};
    cardBytes_ = text;
    return true;
}

bool ContactCard::SaveExisting(const ContactDraft& draft) {
    platform::RewrittenFile file(ref_->file);
    const auto cannotSave = [this] {
        platform::ShowBox("The contact could not be saved in\r\n" + utf8text::Utf8ToAnsi(ref_->file), platform::Buttons::OK,
                          platform::Icon::Critical, kTitle);
        return false;
    };
    // Another user's link at the name, or a FIFO, refuses the save; it is
    // no change another program made to the contact.
    if (!file.ok()) return cannotSave();
    // No bytes, or no identical card, both mean the file changed or went away since the card was
    // read.
    const auto bytes = file.Read();
    const std::vector<contacts::VCard> cards = bytes ? contacts::ParseVCards(*bytes) : std::vector<contacts::VCard>{};
    const contacts::VCard* card = bytes ? FindCard(cards, *bytes, cardBytes_, ref_->card) : nullptr;
    if (!card) {
        platform::ShowBox("This contact was changed or removed by another program after it was opened.\r\n"
                          "Close the card and open the contact again to see the changes.",
                          platform::Buttons::OK, platform::Icon::Exclamation, kTitle);
        return false;
    }
    // The card's index now, which differs from ref_->card when cards before it were added or
    // removed.
    const std::size_t index = static_cast<std::size_t>(card - cards.data());
    const std::string rewritten = contacts::RewriteCard(*bytes, *card, draft);
    // On failure ref_ and cardBytes_ keep pointing at the card as read.
    if (!file.Replace(rewritten)) return cannotSave();
    const std::vector<contacts::VCard> after = contacts::ParseVCards(rewritten);
    // ref_ and cardBytes_ follow the card to its place and bytes in the rewritten file, so the
    // next save finds it there.
    ref_->card = index;
    if (index < after.size()) cardBytes_ = rewritten.substr(after[index].begin, after[index].end - after[index].begin);
    return true;
}

void ContactCard::closeEvent(QCloseEvent* event) {
    // Asks only when the boxes differ from loaded_; No closes without saving, while Cancel, or Yes
    // with a failed Save, keeps the window open with its edits.
    if (Changed()) {
        const auto answer = platform::ShowBox("Do you want to save the changes to this contact?",
                                              platform::Buttons::YesNoCancel, platform::Icon::Question,
                                              platform::ToAnsi(windowTitle()));
        if (answer == platform::Answer::Cancel || (answer == platform::Answer::Yes && !Save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

}  // namespace contactswindow
