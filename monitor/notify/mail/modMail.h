#pragma once
// One notification mail sent with the [Email] settings as they stand: the
// settings file is read again for every mail, the sender address is made
// from the caller when the reply-to setting asks for it, the stored
// password is opened, and the one mail client of the run is configured
// and started. The outcome arrives through the client's events.
#include "monitor/notify/mail/MailHost.h"

#include <optional>
#include <set>
#include <string>

namespace settings {
class AppSettings;
}

namespace mail {

class clsSendMail;

class modMail {
public:
    modMail(settings::AppSettings& settings, clsSendMail& client, MailHost& host);

    void SendMail(const std::string& Subject, const std::string& Message);

    // The local part of the reply-to address made from a subject: "-",
    // "(", ") " and ")" removed, trimmed, blanks made ".", "[" and "]"
    // removed ("[L2] Mary Jones (555) 123-4567" gives L2.Mary.Jones.5551234567).
    static std::string CallerLocalPart(const std::string& text);

    // Held from the last mail that logged in.
    std::string Login;
    std::string Password;

private:
    // The sender of step 4; false when the mail is not to be sent.
    bool SenderAddress(const std::string& subject, std::string& address) const;
    // Why the mail goes out without its login, and the kind of problem it
    // is: each kind is shown in a box once a run, not once a call.
    struct LoginProblem {
        std::string why;
        std::string kind;
    };
    // Login and Password for the server the settings name; the problem
    // when the stored password cannot be opened or is not for that server.
    std::optional<LoginProblem> ReadLogin(const std::string& server);
    void LoginNotSent(const LoginProblem& problem);
    bool ConfigureAndSend(const std::string& host, const std::string& portText, const std::string& from,
                          bool authenticate, const std::string& subject, const std::string& message);

    settings::AppSettings& settings_;
    clsSendMail& client_;
    MailHost& host_;
    std::set<std::string> loginProblemsShown_;
};

}  // namespace mail
