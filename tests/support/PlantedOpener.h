#pragma once
// The desktop's opener (xdg-open) played by a stand-in first on PATH that
// notes what it was handed and ends with the status it is given: 3 is
// xdg-open's "no method available", a desktop with xdg-utils and no
// program to open the thing. The boxes are real windows meanwhile, so
// what counts is the box the X server shows, or that none comes. For the
// tests on a desktop with a window manager (scripts/x-desktop.sh).
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class MessageBoxService;
}

namespace qvtest {

class PlantedOpener {
public:
    PlantedOpener();
    ~PlantedOpener();
    PlantedOpener(const PlantedOpener&) = delete;
    PlantedOpener& operator=(const PlantedOpener&) = delete;

    // From now on the opener ends with status.
    void EndsWith(int status);
    // What it was handed so far, one argument a line.
    std::string Handed() const;

    // What the X server showed of a box.
    struct ShownBox {
        std::string title, text;
    };
    // Runs command, then waits for the first box the X server shows and
    // closes it (OK, or Abort); nullopt when none came once the opener was
    // handed `handed` and ended: within 10 s when one is expected, else
    // while the program went on for 2 s.
    std::optional<ShownBox> BoxAfter(const std::function<void()>& command, const std::string& handed, bool expected);
    // The command run twice: with an opener that ends with 0 (it opened
    // what it was handed), when no box may come, then with one that ends
    // with 3; the box shown then.
    std::optional<ShownBox> BoxWhenNothingOpened(const std::function<void()>& command, const std::string& handed);

private:
    std::string HandedPath() const;

    TempDir dir_;
    QByteArray path_;
    platform::MessageBoxService* before_;
    std::unique_ptr<platform::MessageBoxService> windowBoxes_;
    XServerView x_;
};

}  // namespace qvtest
