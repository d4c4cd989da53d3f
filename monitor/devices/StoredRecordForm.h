#pragma once
// Whether a record a unit sends is one of the calls it kept (the layout
// its download sends them in) rather than a live call record: a unit goes
// on reporting the calls on its lines while a download runs, and those
// must reach the received-call pipeline, not the download.
//
//   Rochelle, YES:    ...,mmddhhnn,number,name,direction,seconds,line
//   Whozz Calling 2, model 7: slot line mm/dd hh:mm I E seconds G Arings number ...
//
// A live record of the comma units has at most four fields; a live Whozz
// record has its line first, a kind letter second and its date only
// further on, where a stored one has it second or third.
#include <string_view>

namespace devices {

bool IsStoredCallRecord(int model, std::string_view record);

}  // namespace devices
