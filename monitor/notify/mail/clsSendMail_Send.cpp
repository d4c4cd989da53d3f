// Send: the checks, the envelope, the message text with its attachments,
// and the size the progress is measured against.
#include "monitor/notify/mail/clsSendMail.h"

#include "monitor/core/calls/TextFit.h"
#include "monitor/notify/mail/BodyText.h"
#include "monitor/notify/mail/MailEncoding.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"

#include <fstream>
#include <stdexcept>

namespace mail {
namespace {

// Each piece is a multiple of 3 bytes, so it encodes on its own with no padding in the middle of
// the stream, and every 57 bytes make one 76-character base64 line.
constexpr std::size_t kBase64Piece = 11400;  // 200 lines of 57 bytes
constexpr std::size_t kUULineBytes = 45;
// Before the next attachment is read, WaitForPendingBytes waits until the socket holds at most
// this many unsent bytes.
constexpr std::int64_t kPendingLimit = 4096;
constexpr int kProgressSeconds = 2;

std::int64_t Len(const std::string& s) { return static_cast<std::int64_t>(s.size()); }

}  // namespace

// Runs the checks, opens a conversation unless one is already connected, then sends the envelope,
// the text and the closing dot. Any exception, such as an attachment that cannot be opened, is
// raised as an error, and busy_ is cleared afterwards.
void clsSendMail::Send() {
    if (busy_) {
        // A Send reached from a handler running inside another Send's wait
        // would tangle the two conversations: it is refused.
        Refuse("Another message is being sent");
        return;
    }
    busy_ = true;
    try {
        if (CheckBeforeSend() && (socket_->State() == platform::SocketState::Connected || OpenConversation()) &&
            SendEnvelope() && SendMessageText()) {
            // Cleared before the lone dot, so only the server's reply to the end of the text
            // completes the send.
            reply_ = false;
            SendLine(".");
            if (Wait(reply_, messageTimeout_, true)) {
                if (Events.Progress) Events.Progress(100);
                Status("Transmission Complete...");
                // Connect sets keepOpen_ and RaiseErrors clears it, so a conversation opened with
                // Connect stays open for the next Send.
                if (!keepOpen_) EndConversation();
                if (Events.SendSuccesful) Events.SendSuccesful();
            }
        }
    } catch (const std::exception& e) {
        AddError(e.what());
        RaiseErrors();
    }
    busy_ = false;
}

// Every problem is gathered before any is raised, so they reach SendFailed in one explanation.
// encodeType_ 1 is the uuencoded form used by SendAttachment.
bool clsSendMail::CheckBeforeSend() {
    if (from_.empty()) AddError("Missing or Invalid Sender E-mail Address");
    if (asHtml_ && encodeType_ == 1) AddError("Sending HTML requires MIME encoding");
    const std::size_t recipients = to_.size() + cc_.size() + bcc_.size();
    if (recipients == 0) AddError("No Recipient E-mail Address Specified");
    if (recipients > static_cast<std::size_t>(maxRecipients_)) AddError("Too many recipients");
    // The name lists are kept as long as the address lists, so each address has a name slot, left
    // empty when no name was given.
    toNames_.resize(to_.size());
    ccNames_.resize(cc_.size());
    if (!errors_.empty()) {
        RaiseErrors();
        return false;
    }
    if (asHtml_)
        for (mail::Attachment& a : attachments_) a.embedded = MarkEmbedded(body_, a.name) || a.embedded;
    ComputeEstimatedSize();
    // A lastPercent_ of -1 makes the first progress event report even 0 percent.
    sentBytes_ = 0;
    lastPercent_ = -1;
    failed_ = false;
    return true;
}

// Each command waits for its own reply, and a refusing reply raises its error inside that wait.
// DATA is answered by 354, which sets dataGoAhead_ rather than reply_.
bool clsSendMail::SendEnvelope() {
    reply_ = false;
    SendLine("MAIL FROM: <" + from_ + ">");
    if (!Wait(reply_, messageTimeout_, true) || failed_) return false;
    for (const std::vector<std::string>* list : {&to_, &cc_, &bcc_}) {
        for (const std::string& address : *list) {
            reply_ = false;
            SendLine("RCPT TO: <" + address + ">");
            if (!Wait(reply_, messageTimeout_, true) || failed_) return false;
        }
    }
    dataGoAhead_ = false;
    SendLine("DATA");
    return Wait(dataGoAhead_, messageTimeout_, true);
}

MessageFields clsSendMail::Fields() const {
    MessageFields f;
    f.to = to_;
    f.toNames = toNames_;
    f.cc = cc_;
    f.ccNames = ccNames_;
    f.bcc = bcc_;
    f.from = from_;
    f.fromDisplayName = fromDisplayName_;
    f.replyTo = replyTo_;
    f.subject = subject_;
    f.body = body_;
    f.bodyEightBit = bodyEightBit_;
    f.encodeType = encodeType_;
    f.asHtml = asHtml_;
    f.contentBase = contentBase_;
    f.priority = priority_;
    f.priorityText = priorityText_;
    f.receipt = receipt_;
    f.attachments = attachments_;
    return f;
}

// Header lines go through SendLine, so each one is counted and shown in Status. The body goes out
// raw in one piece, with an extra line break when attachments follow.
bool clsSendMail::SendMessageText() {
    const MessageFields fields = Fields();
    MessageStamp stamp;
    stamp.now = platform::clock().Now();
    stamp.utcOffsetMinutes = utcOffsetMinutes_;
    stamp.randomPart = randomPart_ ? randomPart_() : RandomIdentifierPart();
    stamp.smtpHost = socket_->RemoteHost();
    const std::string boundary = Boundary(stamp.now);
    bool related = false;
    for (const mail::Attachment& a : attachments_) related = related || a.embedded;

    for (const std::string& line : HeaderLines(fields, stamp, boundary, related)) SendLine(line);
    socket_->SendData("\r\n" + body_ + "\r\n" + (attachments_.empty() ? "" : "\r\n"));
    for (const mail::Attachment& a : attachments_)
        if (!SendAttachment(a, boundary) || !WaitForPendingBytes()) return false;
    // Only the MIME form (encodeType_ 0) closes its parts with the final boundary.
    if (encodeType_ == 0 && !attachments_.empty()) socket_->SendData("--" + boundary + "--\r\n");
    return true;
}

bool clsSendMail::SendAttachment(const mail::Attachment& attachment, const std::string& boundary) {
    Status((attachment.embedded ? "Sending Embedded File, " : "Sending Attachment, ") + attachment.name + "...");
    std::ifstream file(attachment.path, std::ios::binary);
    // Thrown rather than returned, so that Send's catch turns it into a raised error.
    if (!file) throw std::runtime_error("File not found: " + attachment.path);
    auto stillOpen = [this] {
        if (socket_->State() == platform::SocketState::Connected) return true;
        AddError("Socket not Open");
        RaiseErrors();
        return false;
    };
    if (encodeType_ == 1) {
        socket_->SendData("begin 600 " + calls::BlankControls(attachment.name) + "\r\n");
        std::string piece(kUULineBytes, '\0');
        // Each line carries up to 45 bytes. Every 50 lines, pending messages are pumped so socket
        // events are handled during a long file.
        for (int lines = 1; file; ++lines) {
            file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            const auto got = static_cast<std::size_t>(file.gcount());
            if (got == 0) break;
            std::string line = UUEncodeLine(piece.substr(0, got));
            // A line of 14 bytes starts with "." and would lose it at the server.
            if (line[0] == '.') line.insert(0, 1, '.');
            if (!stillOpen()) return false;
            socket_->SendData(line + "\r\n");
            if (lines % 50 == 0) platform::PumpPendingMessages();
        }
        socket_->SendData("end\r\n");
        return stillOpen();
    }
    const std::string type = GetContentType(attachment.name, "application/octet-stream");
    for (const std::string& line : AttachmentHeadLines(attachment, type, boundary)) socket_->SendData(line + "\r\n");
    std::string piece(kBase64Piece, '\0');
    while (file) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got == 0) break;
        if (!stillOpen()) return false;
        progressSeen_ = false;
        socket_->SendData(Base64Lines(piece.substr(0, got)));
        // Not reported: a missing progress event only paces the loop, and the send stops only if
        // failed_ was set meanwhile.
        Wait(progressSeen_, kProgressSeconds, false);
        if (failed_) return false;
    }
    // bad() tells a read error apart from the normal end of the file, which also ends the loop.
    if (file.bad()) throw std::runtime_error("Error reading " + attachment.path);
    socket_->SendData("\r\n");
    return stillOpen();
}

// The time-out counts from the last change in the backlog, so a slow upload that keeps moving
// never times out. Only a backlog that stays unchanged for messageTimeout_ seconds fails.
bool clsSendMail::WaitForPendingBytes() {
    std::int64_t last = socket_->BytesPending();
    std::int64_t since = platform::clock().TickMs();
    while (socket_->BytesPending() > kPendingLimit) {
        if (failed_) return false;
        const std::int64_t now = socket_->BytesPending();
        if (now != last) {
            last = now;
            since = platform::clock().TickMs();
        } else if (platform::clock().TickMs() - since >= static_cast<std::int64_t>(messageTimeout_) * 1000) {
            AddError(kTimeoutText);
            RaiseErrors();
            return false;
        }
        platform::clock().WaitPumping(10);
    }
    return true;
}

// Approximates the bytes the conversation sends, as the base for the progress percentage. Fixed
// numbers stand for command and header text; to and cc addresses count twice, bcc addresses once,
// and from_ twice.
void clsSendMail::ComputeEstimatedSize() {
    std::int64_t size = Len(from_);
    if (useAuthentication_) {
        size += Len(from_) + 118;
        // The user name and password go out base64-encoded, at about 4/3 of their length.
        if (!username_.empty()) size += Len(username_) * 4 / 3;
        if (!password_.empty()) size += Len(password_) * 4 / 3;
    } else {
        size += 93;
    }
    for (const std::vector<std::string>* list : {&to_, &cc_}) {
        for (std::size_t i = 0; i < list->size(); ++i) size += 2 * Len((*list)[i]) + 21 - (i == 0 ? 6 : 0);
    }
    for (const std::vector<std::string>* names : {&toNames_, &ccNames_})
        for (const std::string& name : *names) size += Len(name) + 11;
    for (std::size_t i = 0; i < bcc_.size(); ++i) size += Len(bcc_[i]) + 21 - (i == 0 ? 6 : 0);
    if (!fromDisplayName_.empty()) size += Len(fromDisplayName_) + 3;
    size += Len(from_);
    if (!replyTo_.empty()) size += Len(replyTo_) + 14;
    size += Len(subject_) + Len(body_);
    if (encodeType_ == 0) {
        size += (asHtml_ && !contentBase_.empty()) ? Len(contentBase_) + 82 : 64;
        if (receipt_) size += Len(fromDisplayName_) + Len(from_) + 36;
    }
    if (!attachments_.empty()) {
        const auto count = static_cast<std::int64_t>(attachments_.size());
        // For example, in the MIME form 5,700 attachment bytes add 7,600 plus 200 for line breaks
        // (5700/57*2). Uuencoded, 4,500 bytes add 6,000 plus 300 (4500/45*3).
        if (encodeType_ == 1)
            size += attachmentBytes_ * 4 / 3 + attachmentBytes_ / 45 * 3 + attachmentNameLength_ + 20 * count;
        else
            size += attachmentBytes_ * 4 / 3 + attachmentBytes_ / 57 * 2 + 2 * attachmentNameLength_ + 182 * count + 332;
    }
    estimatedSize_ = size;
}

}  // namespace mail
