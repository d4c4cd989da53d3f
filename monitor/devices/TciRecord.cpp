/*
 * Reads TCI column records, each of which is a whole call. Proc_TCI takes the line from columns
 * 1-2, rings it, reports the caller and the time, then idles it at once. TciCallTime turns the
 * unit's printed time into the CallTimeText form, or returns the squeezed text when it cannot.
 */
#include "monitor/devices/TciRecord.h"

#include "common/LIB.h"
#include "common/RuntimeError.h"
#include "monitor/devices/RecordFields.h"
#include "monitor/devices/UnitTime.h"

namespace devices {

std::string TciCallTime(std::string_view printed) {
    std::string text;
    for (char c : LowerCase(printed))
        if (c != ' ') text += c;
    int hour = 0;
    int minute = 0;
    std::size_t i = 0;
    auto readNumber = [&](int& value) {
        const std::size_t start = i;
        // At most two digits are read per number. "123:45" stops after "12", then fails at the ':'
        // check.
        while (i < text.size() && i - start < 2 && text[i] >= '0' && text[i] <= '9')
            value = value * 10 + (text[i++] - '0');
        return i > start;
    };
    if (!readNumber(hour) || i >= text.size() || text[i++] != ':' || !readNumber(minute))
        return text;
    const std::string_view rest = std::string_view(text).substr(i);
    const bool pm = rest == "pm" || rest == "p";
    const bool am = rest == "am" || rest == "a";
    if (!(pm || am || rest.empty()) || minute > 59) return text;
    if (pm || am) {
        if (hour < 1 || hour > 12) return text;
        // 12 am becomes 0 and 12 pm stays 12 (12 % 12 = 0, plus 12 for pm); 9 pm gives 21.
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (hour > 23) {
        return text;
    }
    return CallTimeText(hour, minute);
}

void Proc_TCI(RecordContext& context, const std::string& record) {
    if (context.Initialising || record.find('/') == std::string::npos) return;
    int line = 0;
    try {
        // Columns gives an empty view for a record shorter than two characters. FieldNumber
        // rejects it, so such a record is dropped without a report.
        line = FieldNumber(Columns(record, 1, 2));
    } catch (const RuntimeError&) {
        return;  // not a call record (letters where the line belongs)
    }
    if (!context.lines.IsLine(line)) {
        context.lines.Call_Status(line, kStateRinging);  // reports the line and drops the record
        return;
    }
    const std::string number =
        LIB::RemoveChars(std::string(TrimBlanks(Columns(record, 31, 14))), "-");
    const std::string name(TrimBlanks(Columns(record, 56, 15)));
    context.lines.At(line).SetCallTime(TciCallTime(Columns(record, 18, 8)));
    context.lines.Call_Status(line, kStateRinging);
    context.lines.Call_Received(line, number, name, "In");
    context.lines.Call_Status(line, kStateIdle);
}

}  // namespace devices
