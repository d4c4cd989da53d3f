#include "monitor/core/calls/TextFit.h"
#include "monitor/notify/mail/modMail.h"

#include "common/LIB.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/mail/MailAddress.h"
#include "monitor/notify/mail/MailErrorBox.h"
#include "monitor/notify/mail/StoredPassword.h"
#include "monitor/notify/mail/clsSendMail.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace mail {
namespace {

namespace keys = settings::keys;

constexpr const char* kWhere = "in Module modMail procedure SendMail.";

// A whole number as a port text: digits with blanks around; nullopt else.
std::optional<long> PortNumber(const std::string& text) {
    const std::string t = calls::TrimBlanks(text);
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stol(t);
}

// Runs step until it works or the user gives up: true to go on, false for
// Abort. Ignore goes on without it.
template <typename Step>
bool WithErrorBox(Step step, int number, const char* description, int line) {
    while (!step()) {
        const platform::Answer answer = ShortErrorBox(number, description, kWhere, line);
        if (answer == platform::Answer::Abort) return false;
        if (answer == platform::Answer::Ignore) return true;
    }
    return true;
}

}  // namespace

modMail::modMail(settings::AppSettings& settings, clsSendMail& client, MailHost host)
    : settings_(settings), client_(client), host_(std::move(host)) {}

std::string modMail::CallerLocalPart(const std::string& text) {
    std::string part = calls::TrimBlanks(LIB::RemoveChars(text, "-", "(", ") ", ")"));
    std::replace(part.begin(), part.end(), ' ', '.');
    return LIB::RemoveChars(part, "[", "]");
}

bool modMail::SenderAddress(const std::string& subject, std::string& address) const {
    address = settings_.REPLYTO;
    if (address.find("[CID]") == std::string::npos) return true;
    address = LIB::RemoveChars(address, "[CID]");
    const std::string setting = address;
    return WithErrorBox(
        [&] {
            const std::size_t at = setting.find('@');
            if (at == std::string::npos) return false;
            // The caller's name becomes the sender's local part: only what an
            // address may hold there is kept, or the server refuses the mail.
            address = LIB::RemoveChars(DotAtomOf(CallerLocalPart(subject)) + setting.substr(at), " ");
            return true;
        },
        5, "Invalid procedure call or argument", 4);
}

bool modMail::ReadLogin() {
    Login = settings_.Read(keys::Login);
    const std::string stored = settings_.Read(keys::Password);
    const PasswordRead read = PasswordFromStored(stored);
    passwordError_ = read.error;
    Password = read.clear;
    if (read.olderForm && !read.clear.empty()) {
        // The older form is only Base64: it is replaced by the protected
        // form as soon as it has been read.
        if (const auto protectedForm = StoredFormOf(read.clear))
            settings_.WriteIni(keys::Password.section, keys::Password.key, *protectedForm);
    }
    return passwordError_.empty();
}

void modMail::SendMail(const std::string& Subject, const std::string& Message) {
    if (host_.SetBusyPointer) host_.SetBusyPointer(true);
    const bool authenticate = settings_.Read(keys::Authenticate) != 0;
    settings_.TOIDS = settings_.Read(keys::TOIDS);
    settings_.REPLYTO = settings_.Read(keys::REPLYTO);
    settings_.SMTPSERVER = settings_.Read(keys::SMTPSERVER);
    settings_.CCIDS = settings_.Read(keys::CCIDS);
    settings_.SUBJECT = settings_.Read(keys::SUBJECT);
    settings_.CIDisSubject = settings_.ReadFlag(keys::CIDisSubject);

    const std::string& server = settings_.SMTPSERVER;
    const std::size_t colon = server.find(':');
    const std::string host = colon == std::string::npos ? server : server.substr(0, colon);
    const std::string portText = colon == std::string::npos ? "25" : server.substr(colon + 1);

    std::string from;
    if (SenderAddress(Subject, from)) {
        if (authenticate && !ReadLogin()) {
            const std::string text = "The stored e-mail password cannot be used: " + passwordError_ +
                                     ". Enter the password again in the settings.";
            // Said where the user sees it: the mail log is only written
            // with debugging on, and no alert mail goes out until it is fixed.
            if (passwordError_ != passwordErrorShown_) {
                passwordErrorShown_ = passwordError_;
                platform::ShowBox(text, platform::Buttons::OK, platform::Icon::Exclamation, "E-mail Alerts");
            }
            client_.Refuse(text);
        } else {
            ConfigureAndSend(host, portText, from, authenticate, Subject, Message);
        }
    }
    if (host_.SetBusyPointer) host_.SetBusyPointer(false);
}

bool modMail::ConfigureAndSend(const std::string& host, const std::string& portText, const std::string& from,
                               bool authenticate, const std::string& subject, const std::string& message) {
    client_.Delimiter(",");
    client_.SMTPHost(host);
    client_.from(from);
    client_.Recipient(settings_.TOIDS);
    client_.CcRecipient(settings_.CCIDS);
    client_.Subject(subject);
    client_.Message(message);
    client_.UseAuthentication(authenticate);
    client_.UsePopAuthentication(false);
    client_.Username(Login);
    client_.Password(Password);
    client_.MaxRecipients(15);
    client_.POP3Host("");
    std::optional<long> port;
    const bool go = WithErrorBox(
        [&] {
            port = PortNumber(portText);
            return port.has_value();
        },
        13, "Type mismatch", 6);
    if (!go) return false;
    if (port) client_.SMTPPort(static_cast<std::int32_t>(std::min<long>(*port, 0x7FFFFFFF)));
    client_.Send();
    return true;
}

}  // namespace mail
