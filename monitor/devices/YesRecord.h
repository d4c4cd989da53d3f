#pragma once
// Records of the YES Identifier (model 2): "type,field...,line".
//   1,number,name,line  or  1,number,first,last,line   caller ID
//   2,state,line        as the Rochelle state record
//   4,number,line       a number without a name
//   5,digits,line       digits dialed on an outbound call
#include "monitor/devices/RecordContext.h"

#include <string>

namespace devices {

void Proc_YES(RecordContext& context, const std::string& record);

}  // namespace devices
