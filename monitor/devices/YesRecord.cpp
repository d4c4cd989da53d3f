/*
 * Parses YES Identifier comma records into caller, dialed-digit and line-state reports, skipping
 * every record while the driver initialises and any record without a comma.
 */
#include "monitor/devices/YesRecord.h"

#include "common/LIB.h"
#include "common/RuntimeError.h"
#include "monitor/devices/RecordFields.h"
#include "monitor/devices/RochelleRecord.h"

namespace devices {
namespace {

void ParseYes(RecordContext& context, const std::string& record) {
    auto& f = context.fields;
    SplitFields(record, ',', f);
    // The unit echoes the initialisation commands.
    if (Contains(f.front(), "AT")) return;
    // The line is the last field; a record whose last field is not a number is dropped.
    if (!LIB::IsPhoneNumber(std::string(f.back()))) return;
    const int line = FieldNumber(f.back());
    switch (CommaRecordType(f.front())) {
    case 1:
        // A caller record with any other field count reports no caller.
        if (f.size() == 4)
            ReportCommaCaller(context, line, std::string(f[1]), std::string(f[2]));
        else if (f.size() == 5)
            ReportCommaCaller(context, line, std::string(f[1]), std::string(f[2]) + " " + std::string(f[3]));
        break;
    case 4: {
        const std::string number(FieldAt(f, 1));
        // Without a name, the number also stands as the name.
        ReportCommaCaller(context, line, number, number);
        break;
    }
    case 5:
        AppendDialedDigits(context, line, FieldAt(f, 1));
        break;
    case 2:
        ApplyLineStateRecord(context, FieldAt(f, 1), line);
        break;
    default:
        break;
    }
}

}  // namespace

void Proc_YES(RecordContext& context, const std::string& record) {
    if (context.Initialising || record.find(',') == std::string::npos) return;
    ParseReportingErrors(context, record, ParseYes, " in Class CallID.Proc_YES.\r\n");
}

}  // namespace devices
