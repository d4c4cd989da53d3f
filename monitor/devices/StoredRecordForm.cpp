/*
 * Tells stored-call records from live ones by their shape alone. The model's abilities pick the
 * family. A comma family needs an eight-digit stamp six fields from the end. Whozz needs mm/dd as
 * its second or third blank-separated field.
 */
#include "monitor/devices/StoredRecordForm.h"

#include "monitor/devices/RecordFields.h"
#include "monitor/devices/UnitModel.h"

#include <algorithm>
#include <vector>

namespace devices {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

bool IsMonthDay(std::string_view text) {
    return text.size() == 5 && text[2] == '/' && AllDigits(text.substr(0, 2)) && AllDigits(text.substr(3));
}

bool IsCommaStoredCall(std::string_view record) {
    std::vector<std::string_view> f;
    SplitFields(record, ',', f);
    if (f.size() < 6) return false;
    // Counting from the end lets any number of leading fields come first: seven fields put the
    // stamp at index 1.
    const std::string_view stamp = TrimBlanks(f[f.size() - 6]);
    return stamp.size() == 8 && AllDigits(stamp);
}

bool IsWhozzStoredCall(std::string_view record) {
    std::vector<std::string_view> f;
    SplitFields(record, ' ', f);
    // Each single blank splits, so a run of blanks makes empty fields that shift the date's index.
    return f.size() > 2 && (IsMonthDay(f[2]) || IsMonthDay(f[1]));
}

}  // namespace

bool IsStoredCallRecord(int model, std::string_view record) {
    const model::ModelAbilities& can = model::AbilitiesOf(model);
    if (!can.storedCalls) return false;
    switch (can.family) {
    case model::RecordFamily::Rochelle:
    case model::RecordFamily::Yes:
        return IsCommaStoredCall(record);
    case model::RecordFamily::Whozz:
        return IsWhozzStoredCall(record);
    default:
        return false;
    }
}

}  // namespace devices
