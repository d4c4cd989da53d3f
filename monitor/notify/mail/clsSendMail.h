#pragma once
// The program's mail client: sends one message at a time to an SMTP server
// (optionally after a POP3 login, with AUTH LOGIN, over TLS whenever the
// server offers it), and reports progress, every protocol line and the
// outcome through its events. Send is synchronous: it returns when the
// message was accepted, refused or timed out, and keeps the program alive
// meanwhile by handling pending events, so other handlers run inside it.
#include "monitor/notify/mail/MessageText.h"
#include "monitor/notify/mail/ReplyReader.h"
#include "platform/StreamSocket.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mail {

struct SendMailEvents {
    std::function<void()> SendSuccesful;
    // Every collected error text, each followed by CR LF, in the order collected.
    std::function<void(const std::string& Explanation)> SendFailed;
    // One progress text or protocol line; a password never shows in it.
    std::function<void(const std::string& Status)> Status;
    std::function<void(int PercentComplete)> Progress;
};

class clsSendMail {
public:
    explicit clsSendMail(std::unique_ptr<platform::StreamSocket> socket = platform::MakeTcpSocket());
    ~clsSendMail();
    clsSendMail(const clsSendMail&) = delete;
    clsSendMail& operator=(const clsSendMail&) = delete;

    SendMailEvents Events;

    // ---- properties (getter and setter), in the class's order
    bool AsHTML() const { return asHtml_; }
    void AsHTML(bool value) { asHtml_ = value; }
    std::string Attachment() const;
    void Attachment(const std::string& paths);
    std::string BccRecipient() const { return Joined(bcc_); }
    void BccRecipient(const std::string& list);
    std::string CcDisplayName() const { return Joined(ccNames_); }
    void CcDisplayName(const std::string& list) { ccNames_ = CleanList(list); }
    std::string CcRecipient() const { return Joined(cc_); }
    void CcRecipient(const std::string& list);
    std::int32_t ConnectRetry() const { return connectRetry_; }
    void ConnectRetry(std::int32_t value);
    std::int32_t ConnectTimeout() const { return connectTimeout_; }
    void ConnectTimeout(std::int32_t seconds);
    std::string ContentBase() const { return contentBase_; }
    void ContentBase(const std::string& value);
    std::string Delimiter() const { return delimiter_; }
    void Delimiter(const std::string& value) { delimiter_ = value.substr(0, 1); }
    std::int32_t EmailAddressValidation() const { return emailValidation_; }
    void EmailAddressValidation(std::int32_t value) { emailValidation_ = value; }
    std::int32_t EncodeType() const { return encodeType_; }
    void EncodeType(std::int32_t value) { encodeType_ = value; }
    std::string from() const { return from_; }
    void from(const std::string& address);
    std::string FromDisplayName() const { return fromDisplayName_; }
    void FromDisplayName(const std::string& name);
    std::int32_t MaxRecipients() const { return maxRecipients_; }
    void MaxRecipients(std::int32_t value) { maxRecipients_ = value < 0 ? -value : value; }
    std::string Message() const { return body_; }
    void Message(const std::string& text);
    std::int32_t MessageTimeout() const { return messageTimeout_; }
    void MessageTimeout(std::int32_t seconds) { messageTimeout_ = seconds < 0 ? -seconds : seconds; }
    std::string Password() const { return password_; }
    void Password(const std::string& value) { password_ = value; }
    std::int32_t Priority() const { return priority_; }
    void Priority(std::int32_t value);
    bool Receipt() const { return receipt_; }
    void Receipt(bool value) { receipt_ = value; }
    std::string Recipient() const { return Joined(to_); }
    void Recipient(const std::string& list);
    std::string RecipientDisplayName() const { return Joined(toNames_); }
    void RecipientDisplayName(const std::string& list) { toNames_ = CleanList(list); }
    std::string ReplyToAddress() const { return replyTo_; }
    void ReplyToAddress(const std::string& address);
    std::string POP3Host() const { return pop3Host_; }
    void POP3Host(const std::string& host);
    // The POP3 server's port: 110, or 995 for a server that speaks TLS at once.
    std::int32_t POP3Port() const { return pop3Port_; }
    void POP3Port(std::int32_t port);
    std::string SMTPHost() const { return smtpHost_; }
    void SMTPHost(const std::string& host);
    std::int32_t SMTPHostValidation() const { return hostValidation_; }
    void SMTPHostValidation(std::int32_t value);
    std::int32_t SMTPPort() const { return smtpPort_; }
    void SMTPPort(std::int32_t port);
    std::string Subject() const { return subject_; }
    void Subject(const std::string& value) { subject_ = value; }
    bool UseAuthentication() const { return useAuthentication_; }
    void UseAuthentication(bool value) { useAuthentication_ = value; }
    bool UsePopAuthentication() const { return usePopAuthentication_; }
    void UsePopAuthentication(bool value) { usePopAuthentication_ = value; }
    std::string Username() const { return username_; }
    void Username(const std::string& value) { username_ = value; }

    // ---- methods, in the class's order
    // Opens the conversation and keeps it open after Send until Disconnect.
    bool Connect();
    void Disconnect();
    std::string GetContentType(const std::string& strFile, const std::string& strDefault) const;
    std::string GetIPAddress(const std::string& sHostName) const;
    std::string GetIPHost() const;
    bool IsValidEmailAddress(const std::string& AddressString) const;
    bool Ping(std::string& Address, std::string& RoundTripTime, std::string& DataSize, bool& DataMatch) const;
    void Send();
    void Shutdown() {}
    std::string DecodeBase64String(const std::string& str2Decode) const;

    // ---- for the program around it
    // No conversation is open (the outbox timer sends only then).
    bool SocketClosed() const { return socket_->State() == platform::SocketState::Closed; }
    // A Send or Connect is running (further down the stack).
    bool Busy() const { return busy_; }
    // Stops at once whatever runs (the program is closing): the socket is
    // closed and a running Send returns without raising an event.
    void Abort();
    // A message that cannot even be started: raises SendFailed with text.
    void Refuse(const std::string& text);
    // The zone and the random part of the Message-ID (tests fix them).
    void SetUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }
    void SetRandomPartSource(std::function<std::string()> source) { randomPart_ = std::move(source); }
    // The character count the progress percentage is measured against.
    std::int64_t EstimatedSize() const { return estimatedSize_; }

    static constexpr const char* kTimeoutText = "Timeout occurred: The SMTP Host did not respond to the request";
    static constexpr const char* kMaskedPassword = "********";

private:
    enum class Pop3Step { Greeting, StlsSent, TlsStarting, UserSent, PassSent, QuitSent };

    // properties
    std::vector<std::string> CleanList(const std::string& list) const;
    std::string Joined(const std::vector<std::string>& list) const;
    // Tests a list with the property's error text.
    void TestAddresses(const std::vector<std::string>& list, const char* errorText);
    bool HostPasses(const std::string& host) const;
    // A host name kept when it passes the test, else its error held.
    void SetHost(const std::string& host, std::string& held, const char* errorText);
    void AddError(const std::string& text);
    void RemoveError(const std::string& text);

    // dialogue (clsSendMail_Dialogue.cpp)
    void BindSocket();
    bool Wait(const bool& flag, int seconds, bool report);
    void RaiseErrors();
    bool FailOpening(const std::string& text);
    bool OpenConversation();
    bool OpenSteps();
    bool Pop3Login();
    bool ConnectWithRetries(const std::string& host, int port, bool implicitTls);
    bool Hello(bool afterTls);
    bool Login();
    void EndConversation();
    void CloseSocket();
    void SendLine(const std::string& line, const std::string& shown);
    void SendLine(const std::string& line) { SendLine(line, line); }
    void OnData(const std::string& bytes);
    void HandleReply(const std::string& reply);
    void Pop3Reply(const std::string& reply);
    void Pop3SendUser();
    void LoginChallenge();
    void OnSendProgress(std::int64_t bytes);
    void OnEncrypted();
    void Status(const std::string& text) const;

    // sending (clsSendMail_Send.cpp)
    bool CheckBeforeSend();
    void ComputeEstimatedSize();
    bool SendEnvelope();
    bool SendMessageText();
    bool SendAttachment(const mail::Attachment& attachment, const std::string& boundary);
    bool WaitForPendingBytes();
    MessageFields Fields() const;

    std::unique_ptr<platform::StreamSocket> socket_;
    ReplyReader reader_;

    // message
    std::vector<std::string> to_, toNames_, cc_, ccNames_, bcc_;
    std::string from_, fromDisplayName_, replyTo_, subject_, body_;
    bool bodyEightBit_ = false;
    std::vector<mail::Attachment> attachments_;
    std::int64_t attachmentBytes_ = 0;
    std::int64_t attachmentNameLength_ = 0;

    // settings
    std::int32_t smtpPort_ = 25;
    std::int32_t pop3Port_ = 110;
    std::int32_t hostValidation_ = 3;
    std::int32_t emailValidation_ = 1;
    std::int32_t connectTimeout_ = 40;
    std::int32_t messageTimeout_ = 60;
    std::int32_t connectRetry_ = 4;
    std::int32_t encodeType_ = 0;
    bool asHtml_ = false;
    std::int32_t maxRecipients_ = 100;
    std::string delimiter_ = ";";
    std::int32_t priority_ = 3;
    std::string priorityText_;
    bool useAuthentication_ = false;
    bool usePopAuthentication_ = false;
    bool receipt_ = false;
    std::string smtpHost_, pop3Host_, username_, password_, contentBase_;

    // working state
    std::vector<std::string> errors_;
    bool connected_ = false;
    bool reply_ = false;
    bool dataGoAhead_ = false;
    bool authOffered_ = false;
    bool tlsOffered_ = false;
    bool authAccepted_ = false;
    bool encrypted_ = false;
    bool failed_ = false;
    bool keepOpen_ = false;
    bool pop3Done_ = false;
    bool pop3Mode_ = false;
    bool progressSeen_ = false;
    bool peerClosed_ = false;
    bool ending_ = false;
    bool busy_ = false;
    bool helloMayFallBack_ = false;
    bool helloRefused_ = false;
    int loginPrompts_ = 0;
    // Our own AUTH LOGIN waits for its prompts; the STARTTLS sent, its
    // go-ahead came and the handshake has not finished.
    bool loginAsked_ = false;
    bool startTlsSent_ = false;
    bool tlsPending_ = false;
    // Lines sent so far: a reply is known to answer a line only when it
    // was read after that line went out.
    int linesSent_ = 0;
    Pop3Step pop3Step_ = Pop3Step::Greeting;
    std::int64_t sentBytes_ = 0;
    std::int64_t pendingBytes_ = 0;
    std::int64_t estimatedSize_ = 0;
    int lastPercent_ = -1;
    int utcOffsetMinutes_ = 0;
    std::function<std::string()> randomPart_;
};

}  // namespace mail
