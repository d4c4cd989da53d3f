#pragma once
// The boxes a unit's records raise: a line beyond the configured count, a
// record that failed, the properties the user asked for. A box shown while
// its record is handled would hold the handler for as long as it waits for
// the user, and neither socket nor port hands the next record to a handler
// that has not returned: every line's calls would stop, and an Ethernet
// unit's datagrams beyond the socket's buffer would be lost. So a box
// raised while a record is handled waits until the handling is over, and
// is then shown from the event loop, where the records that come while it
// waits for the user are handled as usual.
#include "platform/MessageBoxes.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace devices {

class RecordBoxes {
public:
    using Answered = std::function<void(platform::Answer)>;

    RecordBoxes() = default;
    ~RecordBoxes();
    RecordBoxes(const RecordBoxes&) = delete;
    RecordBoxes& operator=(const RecordBoxes&) = delete;

    // A record is handled while one lives; the boxes it raises wait for the
    // end of the outermost one (a record handled inside another's handling,
    // while a wait pumps events, belongs to that handling).
    class Handling {
    public:
        explicit Handling(RecordBoxes& boxes);
        ~Handling();
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

    private:
        RecordBoxes& boxes_;
    };

    // Shows the box, at once outside a handling; answered, when given, is
    // told the user's answer. Boxes are shown one after another in the
    // order they were raised.
    void Show(const platform::BoxRequest& box, Answered answered = {});
    // The same for the common form.
    void Show(const std::string& text, platform::Buttons buttons, platform::Icon icon, const std::string& title,
              Answered answered = {});

    // A box the user asked for (a unit's properties): shown every time,
    // whatever ShowEachKindOnce says.
    void ShowAsked(const platform::BoxRequest& box, Answered answered = {});

    // Records anyone can send (an Ethernet unit's port hears the whole
    // segment) would each put one more box on the screen: from now on each
    // kind of box (its title and the first line of its text) is shown the
    // first time only. A repeat is told to unshown ("title: text") and
    // answered, at once, with the button that changes nothing.
    using Unshown = std::function<void(const std::string& text)>;
    void ShowEachKindOnce(Unshown unshown);

    // Boxes raised and not shown yet.
    std::size_t Waiting() const { return waiting_.size(); }

private:
    struct Box {
        platform::BoxRequest request;
        Answered answered;
    };
    void Queue(const platform::BoxRequest& box, Answered answered);
    void ShowLater();
    void ShowWaiting();

    int depth_ = 0;
    bool posted_ = false;
    bool showing_ = false;
    std::deque<Box> waiting_;
    bool eachKindOnce_ = false;
    Unshown unshown_;
    std::set<std::string> kindsShown_;
    // Gone with the driver: a box on the screen when its driver is replaced
    // tells nobody its answer.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace devices
