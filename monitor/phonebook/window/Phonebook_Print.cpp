// The print of the shown contact on the current printer (the default one,
// or a PDF file when no printer is set up): the stored record, not the
// boxes, so unsaved edits are not printed.
#include "monitor/phonebook/window/Phonebook.h"

#include "common/DataFolders.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/PrinterSheetCanvas.h"
#include "monitor/phonebook/RecordSheet.h"
#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"
#include "platform/Printers.h"

#include <QDate>
#include <QLocale>

namespace phonebookwindow {

std::string LongDateText(const platform::LocalDateTime& t) {
    return platform::ToAnsi(QLocale::system().toString(QDate(t.year, t.month, t.day), QLocale::LongFormat));
}

void Phonebook::PrintRec() {
    phonebook::Database& db = Db();
    phonebook::RecordSheetFields fields;
    try {
        if (!db.IsOpen() || ShownRecordNo < 1 || ShownRecordNo > db.RecordCount()) return;
        db.SetCurrentRecord(ShownRecordNo);
        if (db.Deleted()) return;
        fields = phonebook::ReadSheetFields(db);
    } catch (const phonebook::DbError&) {
        return;
    }
    namespace printing = platform::printing;
    printing::Printer& printer = printing::CurrentPrinter();
    const std::string name = calls::TrimBlanks(fields.first + " " + fields.last);
    try {
        // The PDF-file printer asks for its file here; a cancel prints nothing.
        if (!printer.BeginJob(name.empty() ? "PhoneBook" : name)) return;
        phonebook::PrinterSheetCanvas canvas(printer);
        phonebook::DrawRecordSheet(fields, LongDateText(platform::clock().Now()), canvas);
        printer.EndJob();
    } catch (const printing::PrinterError& e) {
        if (printer.InJob()) printer.AbortJob();
        platform::ShowBox("The contact could not be printed on " + printer.DeviceName() + ".\r\n\r\n" + e.what(),
                          platform::Buttons::OK, platform::Icon::Exclamation, DataFolders::kApplicationTitle);
    }
}

}  // namespace phonebookwindow
