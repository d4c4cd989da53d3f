// What the unit does with a PC's commands: the properties query and the
// toggles, the clock, the download of its kept calls and their erase.
// Every command it takes is told on stdout ("heard ..."), so the day can
// act at the moment the PC reached.
#include "tools/office-unit/OfficeUnit.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace officeunit {
namespace {

std::tm StartOf(const UnitCall& call) {
    const std::time_t t = static_cast<std::time_t>(call.startMs / 1000);
    std::tm local{};
    ::localtime_r(&t, &local);
    return local;
}

bool IsHexDigits(const std::string& text, std::size_t count) {
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

void OfficeUnit::OnPcCommand(const std::string& command) {
    if (model_->family == Family::Whozz)
        OnWhozzCommand(command);
    else
        OnCommaCommand(command);
}

void OfficeUnit::Toggle(char letter) {
    const char other = static_cast<char>(std::islower(static_cast<unsigned char>(letter))
                                             ? std::toupper(static_cast<unsigned char>(letter))
                                             : std::tolower(static_cast<unsigned char>(letter)));
    std::erase(options_.toggles, other);
    if (options_.toggles.find(letter) == std::string::npos) options_.toggles += letter;
    Tell(std::string("heard toggle ") + letter);
}

// Serial Whozz Calling: "V", a toggle letter, "Z" mmddhhnn CR (the clock),
// "@" then "F" (the download), "Y" twice (the erase), "@" after its "OK".
void OfficeUnit::OnWhozzCommand(const std::string& command) {
    const char c = command[0];
    if (command.size() > 1) {
        Tell(c == 'Z' ? "heard clock " + command.substr(1) : "heard other " + command);
        return;
    }
    if (c == 'Z') return Tell("heard clock-start");
    if (c == 'V') {
        Tell("heard V");
        Send(PropertiesReply(options_.toggles, options_.lines));
    } else if (c == '@') {
        if (confirmAwaited_) Tell("heard confirm");
        confirmAwaited_ = false;
        downloadAsked_ = true;
    } else if (c == 'F' && downloadAsked_) {
        downloadAsked_ = false;
        SendDownload();
    } else if (c == 'Y') {
        EraseOnRequest();
    } else if (std::isalpha(static_cast<unsigned char>(c)) && c != 'J' && c != 'Q') {
        Toggle(c);
    } else {
        Tell("heard other " + command);
    }
}

// Rochelle and YES Identifier: the model query, the download, the erase;
// the rest of the set-up is taken without a word.
void OfficeUnit::OnCommaCommand(const std::string& command) {
    if (command == "AT_C1") {
        Tell("heard model-query");
        Send(options_.modelReply);
    } else if (command == "AT_L2" || command == "ATL2,1") {
        SendDownload();
    } else if (command == "AT_L3" || command == "ATL3,1") {
        Tell("heard erase");
        Erase();
        After(options_.eraseMs, [this] { Send("OK"); });
    } else {
        Tell("heard " + command);
    }
}

// "^^Id" and then: "X" (where are you), "D" + address, "C" + hardware
// address, "-" and a serial unit's command.
void OfficeUnit::OnEthernetCommand(const std::string& command) {
    if (command == "X") {
        Tell("heard find");
        wire_->SendConfiguration();
    } else if (command[0] == 'D' && IsHexDigits(command.substr(1), 8)) {
        Tell("heard destination " + command.substr(1));
        wire_->SetDestination(command.substr(1));
    } else if (command == "-V") {
        Tell("heard V");
        Send(PropertiesReply(options_.toggles, options_.lines));
    } else if (command.rfind("-Z", 0) == 0) {
        Tell("heard clock " + command.substr(2, command.find('\r') - 2));
    } else if (command == "-F\r") {
        SendDownload();
    } else if (command == "-Y") {
        EraseOnRequest();
    } else if (command == "-@") {
        if (confirmAwaited_) Tell("heard confirm");
        confirmAwaited_ = false;
    } else if (command.size() == 2 && command[0] == '-' && std::isalpha(static_cast<unsigned char>(command[1])) &&
               command[1] != 'J' && command[1] != 'Q') {
        Toggle(command[1]);
    } else {
        Tell("heard other " + command.substr(0, command.find('\r')));
    }
}

// The kept calls go out one record after another at the port's pace, the
// oldest first (a Rochelle that is no 2802 sends the newest first); a call
// that ends meanwhile is kept for the next download.
void OfficeUnit::SendDownload() {
    std::vector<UnitCall> calls = kept_;
    if (model_->code == 1 && !model_->ethernet && options_.modelReply != "2802")
        std::reverse(calls.begin(), calls.end());
    const int count = static_cast<int>(calls.size());
    Tell("heard download " + std::to_string(count));
    long long at = 0;
    for (int i = 0; i < count; ++i) {
        const std::string record = KeptRecord(*model_, calls[static_cast<std::size_t>(i)], i + 1,
                                              StartOf(calls[static_cast<std::size_t>(i)]));
        at += static_cast<long long>(static_cast<double>(record.size() + 2) * model_->msPerChar) + 1;
        if (i == options_.pauseAfter) at += options_.pauseMs;
        After(at, [this, record, i, count] {
            Send(record);
            Tell("sent-kept " + std::to_string(i + 1) + " " + std::to_string(count));
        });
    }
}

// A Whozz Calling unit asks "Erase?" at the first "Y" and erases at the
// second; its "OK" comes once the erase is done.
void OfficeUnit::EraseOnRequest() {
    if (erasePhase_ == 0) {
        erasePhase_ = 1;
        Tell("heard erase-ask");
        Send("Erase?");
        return;
    }
    erasePhase_ = 0;
    Tell("heard erase");
    Erase();
    After(options_.eraseMs, [this] {
        confirmAwaited_ = true;
        Send("OK");
    });
}

void OfficeUnit::Erase() {
    Tell("erased " + std::to_string(kept_.size()));
    kept_.clear();
}

}  // namespace officeunit
