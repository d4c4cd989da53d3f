#pragma once
// Records of Rochelle units (model 1): "type,field...,line".
//   1,number,name,line    caller ID
//   2,state,line          0 idle, 1 ring, 2 ring stop, 3 answered, 4 outbound
//   3,digits,line         digits dialed on an outbound call
#include "monitor/devices/RecordContext.h"

#include <string>

namespace devices {

void Proc_Rochelle(RecordContext& context, const std::string& record);

// The type-2 state record, read the same way by the YES Identifier.
void ApplyLineStateRecord(RecordContext& context, std::string_view code, int line);
// Caller ID stamped with the present time, as both comma units report it.
void ReportCommaCaller(RecordContext& context, int line, const std::string& number,
                       const std::string& name);
// Appends dialed digits to an outbound call's number.
void AppendDialedDigits(RecordContext& context, int line, std::string_view digits);
// The leading record-type field as a number, 0 when it is none.
int CommaRecordType(std::string_view field);

}  // namespace devices
