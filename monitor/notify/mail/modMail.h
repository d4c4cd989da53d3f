#pragma once
// One notification mail sent with the [Email] settings as they stand: the
// settings file is read again for every mail, the sender address is made
// from the caller when the reply-to setting asks for it, the stored
// password is opened, and the one mail client of the run is configured
// and started. The outcome arrives through the client's events.
#include "monitor/notify/mail/MailHost.h"

#include <string>

namespace settings {
class AppSettings;
}

namespace mail {

class clsSendMail;

class modMail {
public:
    modMail(settings::AppSettings& settings, clsSendMail& client, MailHost host);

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
    bool ReadLogin();
    bool ConfigureAndSend(const std::string& host, const std::string& portText, const std::string& from,
                          bool authenticate, const std::string& subject, const std::string& message);

    settings::AppSettings& settings_;
    clsSendMail& client_;
    MailHost host_;
    std::string passwordError_;
    // The password problem last shown in a box: each one is shown once a
    // run, not once a call.
    std::string passwordErrorShown_;
};

}  // namespace mail
