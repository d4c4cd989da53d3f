#pragma once
// The message boxes a datagram raises. Anyone on the network can send any
// number of datagrams, each of which would put one more box on the screen
// (a server whose phonebook is not shared, a phonebook that cannot be
// reopened, a call whose alerts fail): each kind of box (its title and the
// first line of its text) is shown the first time in the run a datagram
// raises it. A repeat is not shown: its text is told to the caller, who
// writes it to the error log under the sender's few lines a minute, and it
// is answered with the button that changes nothing (Cancel, No, Ignore,
// OK). Plain C++.
#include "platform/MessageBoxes.h"

#include <functional>
#include <set>
#include <string>

namespace lan {

class DatagramBoxes final : public platform::MessageBoxService {
public:
    // Told the sender and the text of each box not shown again.
    using Unshown = std::function<void(const std::string& sender, const std::string& text)>;
    explicit DatagramBoxes(Unshown unshown);

    // While it lives, every box goes through the boxes of this datagram
    // (from sender); a datagram handled inside another's handling (a box
    // or a wait pumps events) has its own.
    class Scope {
    public:
        Scope(DatagramBoxes& boxes, const std::string& sender);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DatagramBoxes& boxes_;
        platform::MessageBoxService* outer_;
        std::string outerSender_;
    };

    platform::Answer Show(const platform::BoxRequest& box) override;

    // The answer a box not shown gets.
    static platform::Answer Unasked(platform::Buttons buttons);
    // What tells one kind of box from another: its title and the first
    // line of its text (the rest names the record, the sender, the time).
    static std::string KindOf(const platform::BoxRequest& box);

private:
    Unshown unshown_;
    platform::MessageBoxService* shows_ = nullptr;  // the service that shows the first of each kind
    std::string sender_;
    std::set<std::string> shown_;
};

}  // namespace lan
