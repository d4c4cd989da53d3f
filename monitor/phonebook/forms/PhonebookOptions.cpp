/*
 * Lets the user choose between the phonebook and a folder of vCard contacts for name lookups, set
 * whether and on which line a matching record or contact pops, and, for contacts, which phone
 * fields are searched, the folder and how new contacts are made. OptionsChanged makes the dialog
 * on a copy of the host, Form_Load fills it from the settings, and exec runs it modally.
 * cSave_Click hands the choices to the host, writes them to the ini, rewrites and reloads the
 * search-field list when contacts are chosen, then accepts; only then does OptionsChanged return
 * true. A folder picked with cmdFolder is kept at once, whether or not Save follows.
 */
#include "monitor/phonebook/forms/PhonebookOptions.h"

#include "common/DataFolders.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/contacts/OutlookCode.h"
#include "monitor/phonebook/contacts/PhoneFields.h"
#include "monitor/phonebook/contacts/window/ContactsSeams.h"
#include "monitor/phonebook/forms/ElidedPathLabel.h"
#include "platform/AnsiText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>

namespace phonebookforms {

namespace keys = settings::keys;

namespace {

QCheckBox* Check(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// Flags are written as "1" or "0"; UseOutLook alone is written as "-1" or "0".
const char* BoxValue(const QCheckBox* box) { return box->isChecked() ? "1" : "0"; }

}  // namespace

PhonebookOptions::PhonebookOptions(std::unique_ptr<phonebookwindow::PhonebookHost> host)
    : QDialog(&host->Owner()), host_(std::move(host)) {
    setObjectName("PhonebookOptions");
    setWindowTitle("Phonebook Options");
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
}

void PhonebookOptions::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    fpFrame = new QGroupBox("Name Lookups", this);
    fpFrame->setObjectName("fpFrame");
    auto* lookups = new QGridLayout(fpFrame);
    oLocalPhonebook = new QRadioButton("Use Quorvane Phonebook", fpFrame);
    oLocalPhonebook->setObjectName("oLocalPhonebook");
    oOutlook = new QRadioButton("Use Contacts Folder (vCard Files)", fpFrame);
    oOutlook->setObjectName("oOutlook");
    cPopPhonebook = Check(fpFrame, "cPopPhonebook", "Pop Caller Record/Contact If Match Found");
    chkPopThisLineOnly = Check(fpFrame, "chkPopThisLineOnly", "This Line Only");
    tLine = new QLineEdit(fpFrame);
    tLine->setObjectName("tLine");
    tLine->setFixedWidth(tLine->fontMetrics().horizontalAdvance("9999") + 16);
    lookups->addWidget(oLocalPhonebook, 0, 0);
    lookups->addWidget(oOutlook, 0, 1, 1, 2);
    lookups->addWidget(cPopPhonebook, 1, 0);
    lookups->addWidget(chkPopThisLineOnly, 1, 1);
    lookups->addWidget(tLine, 1, 2, Qt::AlignLeft);
    lookups->setColumnStretch(2, 1);
    layout->addWidget(fpFrame);

    fpOutlookFields = new QGroupBox("Search These Contact Fields", this);
    fpOutlookFields->setObjectName("fpOutlookFields");
    auto* fields = new QGridLayout(fpOutlookFields);
    const auto& infos = contacts::PhoneFields();
    // One box per phone field, three to a row: field 4 goes to row 1, column 1. Each box's "tag"
    // property holds the field's property name, which LoadOutlookFields matches against the stored
    // list and cSave_Click saves.
    for (std::size_t i = 0; i < infos.size(); ++i) {
        cTelFields[i] = Check(fpOutlookFields, ("cTelFields" + std::to_string(i)).c_str(), infos[i].caption);
        cTelFields[i]->setProperty("tag", infos[i].property);
        fields->addWidget(cTelFields[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
    }
    // The folder row and the option rows below it start at grid row 5, under the field rows.
    int row = 5;
    cmdFolder = new QPushButton("Contacts &Folder", fpOutlookFields);
    cmdFolder->setObjectName("cmdFolder");
    cmdFolder->setAutoDefault(false);
    lFolder = new ElidedPathLabel(fpOutlookFields);
    lFolder->setObjectName("lFolder");
    fields->addWidget(cmdFolder, row, 0);
    fields->addWidget(lFolder, row++, 1, 1, 2);
    chkUseSubFldr = Check(fpOutlookFields, "chkUseSubFldr", "Search Sub Folders");
    chkCcode = Check(fpOutlookFields, "chkCcode", "Prefix Country Code (+) To Number When Searching");
    cCreateNewContact = Check(fpOutlookFields, "cCreateNewContact", "Create Contact If New");
    cAddNewFromDL = Check(fpOutlookFields, "cAddNewFromDL", "Add Hardware Downloaded Calls To Contacts If New");
    for (QCheckBox* box : {chkUseSubFldr, chkCcode, cCreateNewContact, cAddNewFromDL})
        fields->addWidget(box, row++, 0, 1, 3);
    layout->addWidget(fpOutlookFields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cCancel = new QPushButton("&Cancel", this);
    cCancel->setObjectName("cCancel");
    cSave = new QPushButton("&Save", this);
    cSave->setObjectName("cSave");
    for (QPushButton* b : {cCancel, cSave}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance("Cancel") + 40);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(oOutlook, &QRadioButton::clicked, this, [this] { LoadOutlookFields(); });
    connect(oLocalPhonebook, &QRadioButton::clicked, this, [this] { ChoosePhonebook(); });
    connect(cPopPhonebook, &QCheckBox::clicked, this, [this] { PopClicked(); });
    // This box enables the line box by its own state, while PopClicked enables it by the pop box's
    // state; whichever was clicked last decides.
    connect(chkPopThisLineOnly, &QCheckBox::clicked, this,
            [this] { tLine->setEnabled(chkPopThisLineOnly->isChecked()); });
    connect(cmdFolder, &QPushButton::clicked, this, [this] { cmdFolder_Click(); });
    connect(cSave, &QPushButton::clicked, this, [this] { cSave_Click(); });
    // Escape rejects the dialog, as Cancel does.
    connect(cCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void PhonebookOptions::Form_Load() {
    mainwindow::SetFormFont(this);
    mainwindow::ColorChildControls(this);
    const settings::AppSettings& s = host_->Settings();
    // The radio button is set before LoadOutlookFields or ChoosePhonebook runs, so the fields
    // group starts enabled or disabled to match it.
    if (s.UseOutLook) {
        oOutlook->setChecked(true);
        LoadOutlookFields();
    } else {
        oLocalPhonebook->setChecked(true);
        ChoosePhonebook();
    }
    cPopPhonebook->setChecked(s.PopContact);
    lFolder->SetPath(platform::FromAnsi(
        OutlookCode::ShownFolderPath(OutlookCode::ContactsFolder(contactswindow::OptionsOf(host_->Settings(), host_->CountryCode())))));
    chkPopThisLineOnly->setChecked(s.PopOnlyOneLine);
    tLine->setText(QString::number(s.PopLine));
    // The country code goes into the caption, e.g. 44 gives "Prefix Country Code (+44) To Number
    // When Searching".
    chkCcode->setText("Prefix Country Code (+" + QString::number(host_->CountryCode()) + ") To Number When Searching");
    chkCcode->setChecked(s.AddCountryCode);
    // Runs after cPopPhonebook is set, so the line controls follow the stored PopContact.
    PopClicked();
    chkUseSubFldr->setChecked(s.SearchSubFolders);
    cCreateNewContact->setChecked(s.ReadFlag(keys::NewContact));
    cAddNewFromDL->setChecked(s.ReadFlag(keys::AddNewStoredContact));
}

// Enables the group and every control in it, then ticks each phone box whose tag appears anywhere
// in the stored search-fields text; it never unticks, so a box ticked earlier in this dialog stays
// ticked.
void PhonebookOptions::LoadOutlookFields() {
    fpOutlookFields->setEnabled(true);
    for (QWidget* child : fpOutlookFields->findChildren<QWidget*>()) child->setEnabled(true);
    const std::string joined = OutlookCode::SearchFieldsText(DataFolders::DataPath());
    for (QCheckBox* box : cTelFields) {
        box->setEnabled(true);
        if (joined.find(box->property("tag").toString().toStdString()) != std::string::npos) box->setChecked(true);
    }
}

// Disables the contacts group and all its controls, the new-contact box included; their ticks
// stay, so switching back shows them as they were.
void PhonebookOptions::ChoosePhonebook() {
    fpOutlookFields->setEnabled(false);
    cCreateNewContact->setEnabled(false);
    for (QWidget* child : fpOutlookFields->findChildren<QWidget*>()) child->setEnabled(false);
}

// Both line controls follow the pop box: with popping off, neither the this-line box nor the line
// number can be changed.
void PhonebookOptions::PopClicked() {
    const bool on = cPopPhonebook->isChecked();
    tLine->setEnabled(on);
    chkPopThisLineOnly->setEnabled(on);
}

void PhonebookOptions::cmdFolder_Click() {
    // The label below takes displayName even when no folder was chosen; only a chosen folder
    // reaches the host, before Save, so Cancel does not undo it.
    const OutlookCode::PickedFolder picked = OutlookCode::PickFolder(contactswindow::OptionsOf(host_->Settings(), host_->CountryCode()));
    if (picked.chosen) {
        // The folder is kept at once, as the choice itself.
        host_->KeepContactsFolder(*picked.chosen);
    }
    lFolder->SetPath(platform::FromAnsi(picked.displayName));
    lFolder->repaint();
}

void PhonebookOptions::cSave_Click() {
    const settings::AppSettings& s = host_->Settings();
    const bool outlook = oOutlook->isChecked();
    phonebookwindow::LookupChoices choices;
    choices.UseOutLook = outlook;
    choices.PopContact = cPopPhonebook->isChecked();
    choices.NewContact = cCreateNewContact->isChecked();
    choices.StoreContactsFromDL = cAddNewFromDL->isChecked();
    choices.SearchSubFolders = chkUseSubFldr->isChecked();
    choices.AddCountryCode = chkCcode->isChecked();
    choices.PopOnlyOneLine = chkPopThisLineOnly->isChecked();
    const std::string line = calls::TrimBlanks(platform::ToAnsi(tLine->text()));
    int number = 0;
    const auto [end, err] = std::from_chars(line.data(), line.data() + line.size(), number);
    // The line number must parse in full: "  12 " is trimmed to "12" and gives 12, while "" or
    // "1a" keep the stored PopLine.
    choices.PopLine = err == std::errc() && end == line.data() + line.size() ? number : s.PopLine;
    host_->KeepLookupChoices(choices);

    s.WriteIni("PhoneBook", "UseOutLook", outlook ? "-1" : "0");
    s.WriteIni("PhoneBook", "PopContact", BoxValue(cPopPhonebook));
    s.WriteIni("PhoneBook", "NewContact", BoxValue(cCreateNewContact));
    s.WriteIni("PhoneBook", "AddNewStoredContact", BoxValue(cAddNewFromDL));
    s.WriteIni("PhoneBook", "SearchSubFolders", BoxValue(chkUseSubFldr));
    s.WriteIni("PhoneBook", "AddCountryCode", BoxValue(chkCcode));
    s.WriteIni("PhoneBook", "PopOnlyLine", BoxValue(chkPopThisLineOnly));
    // An empty box deletes MonitoredLine; otherwise the trimmed text is written as typed, even
    // when it did not parse and PopLine kept its old value.
    if (line.empty()) s.DeleteIniKey("PhoneBook", "MonitoredLine");
    else s.WriteIni("PhoneBook", "MonitoredLine", line);

    // Only for contacts: the folder is written from the label's full path, not its elided text,
    // and the ticked fields' tags replace the stored list, which is then read back and set as the
    // list searched.
    if (outlook) {
        s.WriteUser(keys::OutlookFolder, platform::ToAnsi(lFolder->Path()));
        std::vector<std::string> properties;
        for (const QCheckBox* box : cTelFields)
            if (box->isChecked()) properties.push_back(box->property("tag").toString().toStdString());
        OutlookCode::WriteSearchFields(DataFolders::DataPath(), properties);
        OutlookCode::SetSearchFields(OutlookCode::LoadSearchFields(DataFolders::DataPath()));
    }
    // The folder warning is reset whichever lookup was chosen.
    OutlookCode::ResetFolderWarning();
    Saved = true;
    accept();
}

bool PhonebookOptions::OptionsChanged(const phonebookwindow::PhonebookHost& host) {
    // exec blocks until the dialog closes, so the lambda's reference to the local saved stays
    // valid while it can run; saved turns true only through accepted, which cSave_Click raises
    // after setting Saved.
    auto* dialog = new PhonebookOptions(host.Copy());
    dialog->Form_Load();
    bool saved = false;
    connect(dialog, &QDialog::accepted, [&saved, dialog] { saved = dialog->Saved; });
    dialog->exec();
    return saved;
}

}  // namespace phonebookforms
