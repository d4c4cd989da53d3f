#include "monitor/devices/RecordBoxes.h"

#include "monitor/devices/lan/DatagramBoxes.h"

#include <QCoreApplication>

namespace devices {

RecordBoxes::~RecordBoxes() { *alive_ = false; }

RecordBoxes::Handling::Handling(RecordBoxes& boxes) : boxes_(boxes) { ++boxes_.depth_; }

RecordBoxes::Handling::~Handling() {
    if (--boxes_.depth_ == 0 && !boxes_.waiting_.empty()) boxes_.ShowLater();
}

void RecordBoxes::Show(const platform::BoxRequest& box, Answered answered) {
    // Taken when it is raised: while the first waits for the user, the
    // records that raise it again keep coming.
    if (eachKindOnce_ && !kindsShown_.insert(lan::DatagramBoxes::KindOf(box)).second) {
        if (unshown_) unshown_(box.title + ": " + box.text);
        if (answered) answered(lan::DatagramBoxes::Unasked(box.buttons));
        return;
    }
    Queue(box, std::move(answered));
}

void RecordBoxes::ShowAsked(const platform::BoxRequest& box, Answered answered) { Queue(box, std::move(answered)); }

void RecordBoxes::Queue(const platform::BoxRequest& box, Answered answered) {
    waiting_.push_back({box, std::move(answered)});
    if (depth_ == 0) ShowWaiting();
}

void RecordBoxes::ShowEachKindOnce(Unshown unshown) {
    eachKindOnce_ = true;
    unshown_ = std::move(unshown);
}

void RecordBoxes::Show(const std::string& text, platform::Buttons buttons, platform::Icon icon,
                       const std::string& title, Answered answered) {
    Show(platform::BoxRequest{title, text, buttons, icon, 0}, std::move(answered));
}

void RecordBoxes::ShowLater() {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an event loop there is nothing to keep moving.
    if (app == nullptr) {
        ShowWaiting();
        return;
    }
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        app,
        [this, alive = std::weak_ptr<bool>(alive_)] {
            const auto living = alive.lock();
            if (!living || !*living) return;
            posted_ = false;
            // Events handled inside a record's handling (a handler that
            // pumps) are no end of it: its end posts the boxes again.
            if (depth_ == 0) ShowWaiting();
        },
        Qt::QueuedConnection);
}

// A box on the screen handles events: records come and raise boxes of
// their own, which queue behind it; the one showing them goes on with
// them when it is answered.
void RecordBoxes::ShowWaiting() {
    if (showing_) return;
    showing_ = true;
    const std::weak_ptr<bool> alive = alive_;
    while (!waiting_.empty()) {
        Box box = std::move(waiting_.front());
        waiting_.pop_front();
        const platform::Answer answer = platform::messageBoxes().Show(box.request);
        const auto living = alive.lock();
        if (!living || !*living) return;
        if (box.answered) box.answered(answer);
    }
    showing_ = false;
}

}  // namespace devices
