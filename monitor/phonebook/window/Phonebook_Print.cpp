// The print of the shown contact: the stored record, not the boxes, so
// unsaved edits are not printed.
#include "monitor/phonebook/window/Phonebook.h"

#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/RecordSheet.h"
#include "monitor/phonebook/window/PainterSheetCanvas.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"

#include <QDate>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

namespace phonebookwindow {

std::string LongDateText(const platform::LocalDateTime& t) {
    return platform::ToAnsi(QLocale::system().toString(QDate(t.year, t.month, t.day), QLocale::LongFormat));
}

bool Phonebook::DrawSheet(QPagedPaintDevice& device) {
    phonebook::RecordSheetFields fields;
    try {
        phonebook::Database& db = Db();
        if (!db.IsOpen() || ShownRecordNo < 1 || ShownRecordNo > db.RecordCount()) return false;
        db.SetCurrentRecord(ShownRecordNo);
        if (db.Deleted()) return false;
        fields = phonebook::ReadSheetFields(db);
    } catch (const phonebook::DbError&) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) return false;
    PainterSheetCanvas canvas(painter, device);
    phonebook::DrawRecordSheet(fields, LongDateText(platform::clock().Now()), canvas);
    return painter.end();
}

void Phonebook::PrintRec() {
    if (!Db().IsOpen()) return;
}

}  // namespace phonebookwindow
