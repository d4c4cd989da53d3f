/*
 * Shows each kind of box raised by datagrams only once and answers repeats itself. A Scope
 * installs this service as the global message boxes for one datagram's handling, then restores the
 * outer service and sender when it ends. Nested scopes keep the real service in shows_.
 */
#include "monitor/devices/lan/DatagramBoxes.h"

namespace lan {

DatagramBoxes::DatagramBoxes(Unshown unshown) : unshown_(std::move(unshown)) {}

DatagramBoxes::Scope::Scope(DatagramBoxes& boxes, const std::string& sender)
    : boxes_(boxes), outer_(&platform::messageBoxes()), outerSender_(boxes.sender_) {
    // In a nested scope the outer service is this object itself, so shows_ keeps the real one.
    if (outer_ != &boxes_) boxes_.shows_ = outer_;
    boxes_.sender_ = sender;
    platform::SetMessageBoxes(&boxes_);
}

DatagramBoxes::Scope::~Scope() {
    boxes_.sender_ = outerSender_;
    if (outer_ != &boxes_) platform::SetMessageBoxes(outer_);
}

platform::Answer DatagramBoxes::Show(const platform::BoxRequest& box) {
    // Taken before the box shows: while it waits for the user, events are
    // handled and more datagrams come.
    if (shown_.insert(KindOf(box)).second) return shows_->Show(box);
    if (unshown_) unshown_(sender_, box.title + ": " + box.text);
    return Unasked(box.buttons);
}

std::string DatagramBoxes::KindOf(const platform::BoxRequest& box) {
    // Title "A" with text "Error 9\r\nrecord" gives the kind "A\nError 9".
    return box.title + '\n' + box.text.substr(0, box.text.find_first_of("\r\n"));
}

platform::Answer DatagramBoxes::Unasked(platform::Buttons buttons) {
    switch (buttons) {
    case platform::Buttons::OK: return platform::Answer::OK;
    case platform::Buttons::YesNo: return platform::Answer::No;
    case platform::Buttons::AbortRetryIgnore: return platform::Answer::Ignore;
    case platform::Buttons::OKCancel:
    case platform::Buttons::YesNoCancel:
    case platform::Buttons::RetryCancel: break;
    }
    return platform::Answer::Cancel;
}

}  // namespace lan
