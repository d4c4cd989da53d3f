#include "monitor/core/calls/TextFit.h"
#include "monitor/notify/mail/modMail.h"

#include "common/LIB.h"
#include "monitor/core/logs/DiagnosticLogs.h"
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

modMail::modMail(settings::AppSettings& settings, clsSendMail& client, MailHost& host)
    : settings_(settings), client_(client), host_(host) {}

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

std::optional<modMail::LoginProblem> modMail::ReadLogin(const std::string& server) {
    Login = settings_.Read(keys::Login);
    Password.clear();
    const PasswordRead read = PasswordFromStored(settings_.Read(keys::Password));
    if (!read.error.empty())
        return LoginProblem{
            "The stored e-mail password cannot be used: " + read.error + ". Enter the password again in the settings.",
            read.error};
    const PasswordBinding named = BindingNamed(server, Login);
    const bool boundBefore = settings_.Read(keys::MailPasswordBound) == "1";
    // A server the settings name is not the one the password was typed
    // for: whoever may write the shared file may have named his own.
    if (!PasswordFits(read, named, boundBefore)) return LoginProblem{NotSentBecause(read, named), "server"};
    Password = read.clear;
    if (read.clear.empty()) return std::nullopt;
    bool bound = read.binding.has_value() && !read.olderForm;
    if (read.olderForm) {
        // The older forms are replaced as soon as they have been read: by
        // the protected form, bound to the server it was read for now.
        const auto protectedForm = StoredFormOf(read.clear, read.binding.value_or(named));
        bound = protectedForm && settings_.WriteIni(keys::Password.section, keys::Password.key, *protectedForm);
    }
    // Only once a bound form is what the file holds: a file this user
    // cannot write keeps its older form working.
    if (bound && !boundBefore) settings_.WriteUser(keys::MailPasswordBound, "1");
    return std::nullopt;
}

void modMail::LoginNotSent(const LoginProblem& problem) {
    // Said where the user sees it: no alert mail goes out until it is
    // fixed. The mail log has it whatever [Debug] SMTP says (with it on,
    // the failure's event writes it there).
    if (!settings_.DebugSMTP) modMain::WriteSMTPLog(problem.why);
    if (loginProblemsShown_.insert(problem.kind).second)
        platform::ShowBox(problem.why, platform::Buttons::OK, platform::Icon::Exclamation, "E-mail Alerts");
    client_.Refuse(problem.why);
}

void modMail::SendMail(const std::string& Subject, const std::string& Message) {
    host_.SetBusyPointer(true);
    const bool authenticate = settings_.Read(keys::Authenticate) != 0;
    settings_.TOIDS = settings_.Read(keys::TOIDS);
    settings_.REPLYTO = settings_.Read(keys::REPLYTO);
    settings_.SMTPSERVER = settings_.Read(keys::SMTPSERVER);
    settings_.CCIDS = settings_.Read(keys::CCIDS);
    settings_.SUBJECT = settings_.Read(keys::SUBJECT);
    settings_.CIDisSubject = settings_.ReadFlag(keys::CIDisSubject);

    const PasswordBinding server = BindingNamed(settings_.SMTPSERVER, "");

    std::string from;
    if (SenderAddress(Subject, from)) {
        const auto problem = authenticate ? ReadLogin(settings_.SMTPSERVER) : std::nullopt;
        if (problem)
            LoginNotSent(*problem);
        else
            ConfigureAndSend(server.host, server.port, from, authenticate, Subject, Message);
    }
    host_.SetBusyPointer(false);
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
