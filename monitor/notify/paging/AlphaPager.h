#pragma once
// The alpha-paging component: sends the texts of a list to one pager
// through a modem on a serial port, speaking the Telocator alphanumeric
// protocol to the paging service's terminal (ID=, login, blocks with
// checksums, ACK/NAK/RS, EOT). It is set up property by property and
// started; it reports each step through CallStatus and its end, also after
// a cancel, through PageComplete. Event-driven: it never blocks the window.
#include "monitor/devices/SerialLink.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace notify {

class AlphaPager {
public:
    explicit AlphaPager(std::unique_ptr<devices::SerialLink> port);
    ~AlphaPager();

    // The operations, in the order the program sets them.
    void PagerID(const std::string& id) { pagerId_ = id; }
    void InitString(const std::string& init) { init_ = init; }
    // The texts to send; the page takes those there when it starts and
    // removes them from the list.
    void PageList(std::vector<std::string>* list) { list_ = list; }
    void ServiceNumber(const std::string& number) { service_ = number; }
    void CommPort(int port) { port_ = port; }
    void Settings(const std::string& settings) { settings_ = settings; }
    // 1 starts the page, 2 cancels it.
    void Action(int operation);
    // 1 while a page is active, else 0.
    int State() const { return step_ == Step::Idle ? 0 : 1; }

    std::function<void(const std::string& StatusTx, const std::string& StatusMsg)> CallStatus;
    std::function<void()> PageComplete;

    // Waits, in milliseconds: modem replies, the dial, the terminal's
    // replies, the pause between the carriage returns that wake it.
    struct Timing {
        int modemReplyMs = 5000;
        int dialMs = 60000;
        int terminalReplyMs = 10000;
        int wakeIntervalMs = 2000;
        int guardMs = 1100;  // the silence around the modem's escape "+++"
    };
    static Timing& timing();

private:
    enum class Step { Idle, Init, Dial, WaitId, Login, GoAhead, Block, Logout, HangUp, Escape };

    void Start();
    void Cancel();
    void Send(const std::string& bytes, const std::string& what);
    void Status(const std::string& tx, const std::string& message);
    void Expect(Step step, int ms);
    void Received();
    void Timeout();
    void Advance();
    void SendBlock();
    void NextBlock();
    void HangUp(const std::string& why);
    void Finish();
    bool Take(const std::string& token);
    bool TakeLine(const char* const* words, std::string& found);

    std::unique_ptr<devices::SerialLink> link_;
    std::string pagerId_, init_, service_, settings_;
    std::vector<std::string>* list_ = nullptr;
    int port_ = 0;

    Step step_ = Step::Idle;
    std::string rx_;
    std::vector<std::string> blocks_;
    std::size_t block_ = 0;
    int tries_ = 0;
    int accepted_ = 0;
    bool connected_ = false;
    bool carrierLost_ = false;
    QTimer timer_;
};

}  // namespace notify
