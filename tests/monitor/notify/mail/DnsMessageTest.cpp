// The MX question's bytes and the reading of replies, hostile ones too.
#include "monitor/notify/mail/DnsMessage.h"
#include "tests/monitor/notify/mail/DnsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace dnstest;
using mail::dns::ParseMxReply;

// EncodeName writes each label as a length byte followed by its letters and ends with a zero byte,
// so "example.com" takes 1+7+1+3+1 = 13 bytes. BuildMxQuery puts the 12-byte header with the given
// identifier before that name and the type and class after it, as the DNS message format lays them
// out.
TEST(DnsMessage, QueryBytes) {
    const auto name = mail::dns::EncodeName("example.com");
    ASSERT_TRUE(name.has_value());
    // The length 13 is passed so that the trailing zero byte, the name's terminator, is part of
    // the expected string.
    EXPECT_EQ(*name, std::string("\x07" "example\x03" "com\0", 13));
    const std::string q = mail::dns::BuildMxQuery(0x11DF, *name);
    EXPECT_EQ(q, std::string("\x11\xDF\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12) + *name +
                     std::string("\x00\x0F\x00\x01", 4));
    EXPECT_EQ(q.size(), 12 + name->size() + 4);
    // An empty label between two dots is refused, and so is a 64-byte label, one more than a
    // label's length byte allows. A trailing dot is taken as the root and accepted.
    EXPECT_FALSE(mail::dns::EncodeName("a..com").has_value());
    EXPECT_FALSE(mail::dns::EncodeName(std::string(64, 'a') + ".com").has_value());
    EXPECT_TRUE(mail::dns::EncodeName("example.com.").has_value());
}

// Three MX answers with preferences 20, 10 and 10. The best is the first of the lowest, and the
// sort keeps equal preferences in the order they arrived.
TEST(DnsMessage, LowestPreferenceWinsAndTheListIsSorted) {
    std::string r = ReplyHead(7, "example.com", 3);
    r += MxAnswer(20, Name("mx2.example.com"));
    r += MxAnswer(10, Name("mx1.example.com"));
    r += MxAnswer(10, Name("mx1b.example.com"));
    const auto reply = ParseMxReply(r, 7, "example.com");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->best, "mx1.example.com");
    ASSERT_EQ(reply->records.size(), 3u);
    EXPECT_EQ(reply->records[0].exchanger, "mx1.example.com");
    EXPECT_EQ(reply->records[1].exchanger, "mx1b.example.com");  // equal ones keep their order
    EXPECT_EQ(reply->records[2].exchanger, "mx2.example.com");
    EXPECT_EQ(reply->records[2].preference, 20);
}

// The exchanger is "mail" followed by a pointer to offset 12, where the question name begins right
// after the 12-byte header, so it reads as mail.example.com. The question is matched regardless of
// letter case, since "EXAMPLE.com" is accepted.
TEST(DnsMessage, CompressionPointerToTheQuestion) {
    std::string r = ReplyHead(7, "example.com", 1);
    r += MxAnswer(5, std::string("\x04mail\xC0\x0C", 7));
    const auto reply = ParseMxReply(r, 7, "EXAMPLE.com");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->best, "mail.example.com");
}

// Each case differs from a good reply in one field. A differing identifier or name, a missing
// response bit, a nonzero opcode, a second question, another question type or a message shorter
// than the header all make the reply refused, not an empty answer.
TEST(DnsMessage, RepliesToAnotherQuestionAreNotTaken) {
    const std::string good = ReplyHead(7, "example.com", 0);
    EXPECT_TRUE(ParseMxReply(good, 7, "example.com").has_value());
    EXPECT_FALSE(ParseMxReply(good, 8, "example.com").has_value());          // another id
    EXPECT_FALSE(ParseMxReply(good, 7, "example.org").has_value());          // another name
    EXPECT_FALSE(ParseMxReply(ReplyHead(7, "example.com", 0, 0x0100), 7, "example.com").has_value());  // a question
    EXPECT_FALSE(ParseMxReply(ReplyHead(7, "example.com", 0, 0x8980), 7, "example.com").has_value());  // opcode 1
    std::string twoQuestions = good;
    // Byte 5 is the low byte of the question count.
    twoQuestions[5] = 2;
    EXPECT_FALSE(ParseMxReply(twoQuestions, 7, "example.com").has_value());
    std::string typeA = good;
    // The message ends with the question's type and class, two bytes each, so size - 3 is the low
    // byte of the type. Setting it turns MX (15) into type 1.
    typeA[typeA.size() - 3] = 1;
    EXPECT_FALSE(ParseMxReply(typeA, 7, "example.com").has_value());
    // Eleven bytes is one short of the header.
    EXPECT_FALSE(ParseMxReply(good.substr(0, 11), 7, "example.com").has_value());
    // NXDOMAIN is an answer: no exchanger.
    const auto none = ParseMxReply(ReplyHead(7, "example.com", 0, 0x8183), 7, "example.com");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->records.empty());
}

// The reply announces two answers: a good one, then one whose exchanger bytes are hostile. Each
// case must stop the reading at the bad answer and still keep the good one.
TEST(DnsMessage, HostileNamesEndTheReading) {
    const std::string head = ReplyHead(7, "example.com", 2);
    const std::string good = MxAnswer(10, Name("mx.example.com"));
    struct Case {
        const char* what;
        std::string exchanger;
    } cases[] = {
        {"pointer to itself", ""},  // filled below: it points at its own offset
        {"pointer forwards", "\xC0\xFF"},
        {"pointer past the end", "\xC3\xFF"},
        {"reserved label type", "\x41x"},
        {"label past the end", "\x3Fshort"},
        {"half a pointer", "\xC0"},
    };
    // The self-pointer needs its own offset: the header with the question (29 bytes), plus the
    // good answer (30), plus the 14 fixed bytes of the bad answer before its exchanger, gives 73.
    // That fits in the pointer's single low byte.
    cases[0].exchanger = std::string("\xC0", 1) + static_cast<char>(head.size() + good.size() + 14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reply = ParseMxReply(head + good + MxAnswer(1, c.exchanger), 7, "example.com");
        ASSERT_TRUE(reply.has_value());
        // The good answer before it is kept; the bad one is not.
        ASSERT_EQ(reply->records.size(), 1u);
        EXPECT_EQ(reply->best, "mx.example.com");
    }
}

// The answer's exchanger data starts with the label "a", followed by a pointer back to that same
// label, so following it yields "a.a.a..." forever. The reply still parses, but the looping answer
// is dropped.
TEST(DnsMessage, PointerLoopsStopAtTheHopLimit) {
    // Backward pointers that chain into a loop: each points before itself,
    // yet the labels in between lead back to a later pointer.
    std::string r = ReplyHead(7, "example.com", 1);
    // From where the answer starts, 12 bytes cover owner, type, class, time to live and data
    // length, and 2 more the preference, which lands on the "a" label. With the 29-byte head that
    // is offset 43.
    const std::size_t loopStart = r.size() + 12 + 2;  // inside the answer's data
    std::string data = "\x01" "a";
    data += std::string("\xC0", 1) + static_cast<char>(loopStart);
    r += MxAnswer(1, data);
    const auto reply = ParseMxReply(r, 7, "example.com");
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->records.empty());

    // The loop in the answer does not spoil the question: DecodeName from offset 12 still returns
    // the question's name.
    std::string name;
    std::size_t at = 12;
    EXPECT_TRUE(mail::dns::DecodeName(r, at, name));
    EXPECT_EQ(name, "example.com");
}

// The header claims three answers, but only the first is whole. The second is four bytes short and
// the third is absent. What was read is kept, while answerCount still reports the header's count
// of 3.
TEST(DnsMessage, TruncatedAnswersKeepWhatWasRead) {
    std::string r = ReplyHead(7, "example.com", 3);
    r += MxAnswer(10, Name("mx.example.com"));
    const std::string second = MxAnswer(5, Name("mx0.example.com"));
    r += second.substr(0, second.size() - 4);
    auto reply = ParseMxReply(r, 7, "example.com");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->best, "mx.example.com");
    EXPECT_EQ(reply->answerCount, 3);

    // Reading stops at the first answer that is not MX.
    std::string cname = ReplyHead(7, "example.com", 2) + MxAnswer(0, Name("alias.example.com"), 5) +
                        MxAnswer(10, Name("mx.example.com"));
    // An answer of type 5 comes first and ends the reading, so the MX after it is never taken and
    // best stays empty.
    reply = ParseMxReply(cname, 7, "example.com");
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->records.empty());
    EXPECT_EQ(reply->best, "");
}

}  // namespace
