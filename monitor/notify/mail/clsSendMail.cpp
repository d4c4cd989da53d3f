// Construction, the properties and the look-up methods of the mail client.
#include "monitor/core/calls/TextFit.h"
#include "monitor/notify/mail/clsSendMail.h"

#include "monitor/notify/mail/BodyText.h"
#include "monitor/notify/mail/MailAddress.h"
#include "monitor/notify/mail/MailEncoding.h"
#include "platform/ContentTypes.h"
#include "platform/NetworkLookup.h"
#include "platform/TimeZone.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <sys/stat.h>

namespace mail {
namespace {

constexpr const char* kAttachError = "The file you tried to attach does not exist";
constexpr const char* kSenderError = "Missing or Invalid Sender E-mail Address";
constexpr const char* kRecipientError = "Missing or Invalid Recipient E-mail Address";
constexpr const char* kCcError = "Invalid Cc: Recipient E-mail Address";
constexpr const char* kBccError = "Invalid Bcc: Recipient E-mail Address";
constexpr const char* kSmtpHostError = "Invalid or Missing SMTP Host Name";
constexpr const char* kPop3HostError = "Invalid or Missing POP3 Host Name";
constexpr const char* kPortError = "Invalid Remote Port";

// Searches again from the start after each removal, so pieces that meet are removed too: removing
// CR LF from CR CR LF LF leaves CR LF, then nothing.
std::string RemoveAll(std::string text, const std::string& what) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
    return text;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

// The UTC offset is read once, here; a later zone change needs SetUtcOffsetMinutes.
clsSendMail::clsSendMail(std::unique_ptr<platform::StreamSocket> socket)
    : socket_(std::move(socket)),
      utcOffsetMinutes_(platform::LocalUtcOffsetMinutes()),
      randomPart_(RandomIdentifierPart) {
    BindSocket();
}

// Events is emptied first, so nothing EndConversation does reaches the owner's handlers during
// destruction.
clsSendMail::~clsSendMail() {
    if (socket_->State() != platform::SocketState::Closed) {
        Events = {};
        EndConversation();
    }
}

// ---- lists

std::vector<std::string> clsSendMail::CleanList(const std::string& list) const {
    std::vector<std::string> entries;
    auto take = [&entries](std::string entry) {
        // CR LF pairs and tabs are removed anywhere inside the entry, not only at its ends; a lone
        // CR or LF stays.
        entry = RemoveAll(RemoveAll(entry, "\r\n"), "\t");
        entry = calls::TrimBlanks(entry);
        // A delimiter at the end ("a@b.com;") names no further address.
        if (!entry.empty()) entries.push_back(entry);
    };
    if (delimiter_.empty()) {
        take(list);
        return entries;
    }
    std::size_t start = 0;
    for (std::size_t end; (end = list.find(delimiter_[0], start)) != std::string::npos; start = end + 1)
        take(list.substr(start, end - start));
    take(list.substr(start));
    return entries;
}

// With an empty delimiter the entries are run together with nothing between them.
std::string clsSendMail::Joined(const std::vector<std::string>& list) const {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) text += (i > 0 ? delimiter_ : "") + list[i];
    return text;
}

// Each text is held once, in the order first added. A property clears only its own text, by value,
// before it tests again.
void clsSendMail::AddError(const std::string& text) {
    if (std::find(errors_.begin(), errors_.end(), text) == errors_.end()) errors_.push_back(text);
}

void clsSendMail::RemoveError(const std::string& text) {
    errors_.erase(std::remove(errors_.begin(), errors_.end(), text), errors_.end());
}

// The old error is cleared before the test, and the test stops at the first failing address. An
// empty list leaves no error. Full validation runs only for setting 1.
void clsSendMail::TestAddresses(const std::vector<std::string>& list, const char* errorText) {
    RemoveError(errorText);
    for (const std::string& address : list) {
        // What cannot stand in an SMTP command is refused whatever the
        // validation setting says.
        const bool fails = !IsCommandSafe(address) || (emailValidation_ == 1 && !IsValidEmailAddress(address));
        if (fails) {
            AddError(errorText);
            return;
        }
    }
}

// ---- properties

std::string clsSendMail::Attachment() const {
    std::vector<std::string> paths;
    for (const mail::Attachment& a : attachments_) paths.push_back(a.path);
    return Joined(paths);
}

// Everything from the last call is reset first. An empty text leaves no attachments and no error,
// but an empty piece such as in "a;;b" fails stat and sets the error.
void clsSendMail::Attachment(const std::string& paths) {
    attachments_.clear();
    attachmentBytes_ = 0;
    attachmentNameLength_ = 0;
    RemoveError(kAttachError);
    std::vector<std::string> list;
    if (delimiter_.empty()) list.push_back(paths);
    else {
        std::size_t start = 0;
        for (std::size_t end; (end = paths.find(delimiter_[0], start)) != std::string::npos; start = end + 1)
            list.push_back(paths.substr(start, end - start));
        list.push_back(paths.substr(start));
    }
    if (list.size() == 1 && list[0].empty()) return;
    for (const std::string& path : list) {
        struct stat st {};
        // Stops at the first missing or non-regular file: paths before it stay attached, and paths
        // after it are never looked at.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            AddError(kAttachError);
            return;
        }
        mail::Attachment a;
        a.path = path;
        const std::size_t slash = path.find_last_of("/\\");
        a.name = slash == std::string::npos ? path : path.substr(slash + 1);
        // Sizes are taken from stat when the property is set; the running totals grow with the
        // list.
        a.size = st.st_size;
        attachmentBytes_ += a.size;
        attachmentNameLength_ += static_cast<std::int64_t>(a.name.size());
        attachments_.push_back(a);
    }
}

void clsSendMail::BccRecipient(const std::string& list) {
    bcc_ = CleanList(list);
    TestAddresses(bcc_, kBccError);
}

void clsSendMail::CcRecipient(const std::string& list) {
    cc_ = CleanList(list);
    TestAddresses(cc_, kCcError);
}

void clsSendMail::Recipient(const std::string& list) {
    to_ = CleanList(list);
    TestAddresses(to_, kRecipientError);
}

// An out-of-range value is ignored silently and the previous count stays; ConnectTimeout and
// POP3Port behave the same way.
void clsSendMail::ConnectRetry(std::int32_t value) {
    if (value >= 1 && value <= 20) connectRetry_ = value;
}

void clsSendMail::ConnectTimeout(std::int32_t seconds) {
    if (seconds >= 1 && seconds <= 120) connectTimeout_ = seconds;
}

void clsSendMail::ContentBase(const std::string& value) {
    std::string base = calls::BlankControls(value);
    if (!base.empty()) {
        if (Lower(base).find("http://") == std::string::npos) base = "http://" + base;
        if (base.back() != '/') base += "/";
    }
    contentBase_ = base;
}

void clsSendMail::from(const std::string& address) {
    from_ = calls::TrimBlanks(address);
    RemoveError(kSenderError);
    // The sender goes into MAIL FROM and the From line: it must be one
    // plain address whatever the validation setting.
    const bool fails = !IsCommandSafe(from_) || !HasAtextLocalPart(from_) ||
                       (emailValidation_ == 1 && !IsValidEmailAddress(from_));
    if (fails) AddError(kSenderError);
}

void clsSendMail::FromDisplayName(const std::string& name) { fromDisplayName_ = calls::TrimBlanks(name); }

void clsSendMail::Message(const std::string& text) {
    const PreparedBody body = PrepareBody(text);
    body_ = body.text;
    bodyEightBit_ = body.eightBit;
}

// The number is always stored, but the text changes only for 1, 3 or 5; any other value keeps the
// previous text, which starts empty.
void clsSendMail::Priority(std::int32_t value) {
    priority_ = value;
    if (value == 1) priorityText_ = "High";
    else if (value == 3) priorityText_ = "Normal";
    else if (value == 5) priorityText_ = "Low";
}

void clsSendMail::ReplyToAddress(const std::string& address) { replyTo_ = calls::TrimBlanks(address); }

// An empty host passes under every mode. Mode 2 passes only when the ping reply comes from the
// resolved address, mode 3 when the name resolves to IPv4, and any other mode accepts everything.
bool clsSendMail::HostPasses(const std::string& host) const {
    if (host.empty()) return true;
    switch (hostValidation_) {
        case 1: return IsValidDomain(host);
        case 2: {
            std::string address = host, rtt, size;
            bool match = false;
            return Ping(address, rtt, size, match);
        }
        case 3: return !GetIPAddress(host).empty();
        default: return true;
    }
}

// NUL bytes are stripped first. A host that fails keeps the previous held value, and only the
// error text records the failure.
void clsSendMail::SetHost(const std::string& host, std::string& held, const char* errorText) {
    const std::string name = RemoveAll(host, std::string(1, '\0'));
    RemoveError(errorText);
    if (HostPasses(name)) held = name;
    else AddError(errorText);
}

void clsSendMail::POP3Host(const std::string& host) { SetHost(host, pop3Host_, kPop3HostError); }

void clsSendMail::POP3Port(std::int32_t port) {
    if (port >= 1 && port <= 65535) pop3Port_ = port;
}

void clsSendMail::SMTPHost(const std::string& host) { SetHost(host, smtpHost_, kSmtpHostError); }

// Retests the current host under the new mode, so a kept host may gain or lose its error.
void clsSendMail::SMTPHostValidation(std::int32_t value) {
    hostValidation_ = value;
    if (!smtpHost_.empty()) SMTPHost(smtpHost_);
}

// Unlike POP3Port, a port out of range is reported as an error; the previous port is kept.
void clsSendMail::SMTPPort(std::int32_t port) {
    RemoveError(kPortError);
    if (port >= 1 && port <= 65535) smtpPort_ = port;
    else AddError(kPortError);
}

// ---- look-ups

std::string clsSendMail::GetContentType(const std::string& strFile, const std::string& strDefault) const {
    // The extension runs from the last dot, including the dot, so "report.pdf" looks up ".pdf".
    // With no dot, or an unknown extension, the default is returned.
    const std::size_t dot = strFile.rfind('.');
    if (dot == std::string::npos) return strDefault;
    return platform::ContentTypeOfExtension(strFile.substr(dot)).value_or(strDefault);
}

std::string clsSendMail::GetIPAddress(const std::string& sHostName) const {
    // An empty name resolves this machine's own host name.
    const std::string name = sHostName.empty() ? GetIPHost() : sHostName;
    return platform::net::ResolveIPv4(calls::TrimBlanks(name));
}

std::string clsSendMail::GetIPHost() const { return platform::net::LocalHostName(); }

bool clsSendMail::IsValidEmailAddress(const std::string& AddressString) const {
    return mail::IsValidEmailAddress(AddressString);
}

bool clsSendMail::Ping(std::string& Address, std::string& RoundTripTime, std::string& DataSize,
                       bool& DataMatch) const {
    const std::string target = IsIPv4Address(Address) ? Address : GetIPAddress(Address);
    if (target.empty()) return false;
    std::random_device device;
    // The payload is 32 bytes between 1 and 255, so none is NUL; this lets the echoed data be cut
    // at its first NUL before the comparison.
    std::uniform_int_distribution<int> pick(1, 255);
    std::string data;
    for (int i = 0; i < 32; ++i) data.push_back(static_cast<char>(pick(device)));
    const auto reply = platform::net::PingIPv4(target, data, 255);
    if (!reply) return false;
    RoundTripTime = std::to_string(reply->roundTripMs);
    // Address is overwritten with whoever replied, and true is returned only when that is the
    // target that was pinged.
    Address = reply->from;
    DataSize = std::to_string(reply->data.size()) + " bytes";
    DataMatch = reply->data.substr(0, reply->data.find('\0')) == data;
    return reply->from == target;
}

std::string clsSendMail::DecodeBase64String(const std::string& str2Decode) const {
    return mail::DecodeBase64String(str2Decode);
}

// Adds CR LF to the text, as each collected error has. Without a handler, nothing happens.
void clsSendMail::Refuse(const std::string& text) {
    if (Events.SendFailed) Events.SendFailed(text + "\r\n");
}

}  // namespace mail
