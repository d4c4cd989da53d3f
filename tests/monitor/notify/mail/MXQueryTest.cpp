// The MX query against a DNS server of the test's own on 127.0.0.1 that
// answers each question as the test says (a stranger's datagram first,
// a wrong identifier, no answer, silence...).
#include "monitor/notify/mail/modMXQuery.h"

#include "common/RuntimeError.h"
#include "tests/monitor/notify/mail/DnsTestSupport.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace dnstest;
namespace mx = mail::modMXQuery;

// Answers each datagram with what reply() makes of the question (nothing
// for an empty text); keeps the questions.
class UdpResponder {
public:
    // Binding with port 0 lets the system choose a free port on the loopback address. getsockname
    // then reads back the port the tests point the module at.
    explicit UdpResponder(std::function<std::vector<std::string>(const std::string&)> reply)
        : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    // stop_ is seen within one 20 ms poll. The join comes before close so the thread never reads
    // from a closed descriptor.
    ~UdpResponder() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    // Returns a copy taken under the lock, because Run appends from its own thread.
    std::vector<std::string> questions() {
        std::lock_guard<std::mutex> lock(mutex_);
        return questions_;
    }

private:
    // The short poll timeout keeps the loop checking stop_ even when no datagram arrives.
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[2048];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (got <= 0) continue;
            // A question is recorded before any answer goes out, so a test sees it even when the
            // reply list is empty.
            const std::string question(buffer, static_cast<std::size_t>(got));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                questions_.push_back(question);
            }
            // Each string in the returned list goes back to the sender as its own datagram, in
            // list order; an empty list sends nothing.
            for (const std::string& answer : reply_(question))
                ::sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    }

    std::function<std::vector<std::string>(const std::string&)> reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> questions_;
};

// The identifier is the first two bytes, most significant first.
int IdOf(const std::string& q) { return static_cast<unsigned char>(q[0]) << 8 | static_cast<unsigned char>(q[1]); }

// The name a question asks for.
std::string AskedName(const std::string& q) {
    std::string name;
    // Walks the labels from offset 12: each length byte is followed by that many letters, and the
    // walk stops at the zero byte. The labels are joined with dots.
    for (std::size_t at = 12; at < q.size() && q[at] != '\0'; at += 1 + static_cast<unsigned char>(q[at]))
        name += (name.empty() ? "" : ".") + q.substr(at + 1, static_cast<unsigned char>(q[at]));
    return name;
}

class MXQueryTest : public ::testing::Test {
protected:
    // Writes a resolv.conf into the temporary folder and points the module at it and at the
    // responder's port. The 500 ms reply timeout keeps the silent cases short.
    void Point(int port, const std::string& resolv = "nameserver 127.0.0.1\ndomain sub.example.com\n") {
        qvtest::WriteFile(dir_ / "resolv.conf", resolv);
        mx::SetResolvConfPath(dir_ / "resolv.conf");
        mx::SetServerPort(port);
        mx::SetReplyTimeoutMs(500);
    }
    // Puts back the module's defaults, since these setters act outside the fixture and would
    // otherwise carry over into later tests.
    void TearDown() override {
        mx::SetResolvConfPath("/etc/resolv.conf");
        mx::SetServerPort(53);
        mx::SetReplyTimeoutMs(5000);
    }
    qvtest::TempDir dir_;
};

TEST_F(MXQueryTest, BestExchangerAndSettings) {
    UdpResponder server([](const std::string& q) {
        return std::vector<std::string>{ReplyHead(IdOf(q), AskedName(q), 2) + MxAnswer(20, Name("mx2.example.com")) +
                                        MxAnswer(10, Name("mx1.example.com"))};
    });
    // The comment and search lines are passed over. Both nameservers are kept in file order, and
    // the tail is the domain's last two labels.
    Point(server.port(), "# comment\nsearch other.org\nnameserver 127.0.0.1\nnameserver 10.9.9.9\ndomain sub.example.com\n");
    EXPECT_EQ(mx::MXQuery("example.com"), "mx1.example.com");
    // Result().list is sorted, so preference 10 comes first even though the server sent 20 first.
    EXPECT_EQ(mx::Result().count, 2);
    EXPECT_EQ(mx::Result().list[0].preference, 10);
    EXPECT_EQ(mx::Settings().servers, (std::vector<std::string>{"127.0.0.1", "10.9.9.9"}));
    EXPECT_EQ(mx::Settings().domain, "sub.example.com");
    EXPECT_EQ(mx::Settings().tail, "example.com");
    // An empty domain asks for the computer's own.
    EXPECT_EQ(mx::MXQuery(""), "mx1.example.com");
    const auto questions = server.questions();
    ASSERT_EQ(questions.size(), 2u);
    // The empty domain was replaced by the domain line of resolv.conf.
    EXPECT_EQ(AskedName(questions[1]), "sub.example.com");
    // Random identifiers: two questions, two identifiers (1 in 65536 to collide).
    EXPECT_NE(IdOf(questions[0]), IdOf(questions[1]));
    // 12 header bytes, 13 for the encoded "example.com", 4 for type and class.
    EXPECT_EQ(questions[0].size(), 12u + 13u + 4u);
}

// The server sends four datagrams per question. The first carries an identifier with its low bit
// flipped, so it always differs; the second answers another name; the third is garbage. MXQuery
// has to wait past all three and take only the fourth.
TEST_F(MXQueryTest, ForgedRepliesAreNotTaken) {
    UdpResponder server([](const std::string& q) {
        const int id = IdOf(q);
        return std::vector<std::string>{
            ReplyHead(id ^ 1, AskedName(q), 1) + MxAnswer(1, Name("forged.example.net")),   // wrong id
            ReplyHead(id, "other.example.com", 1) + MxAnswer(1, Name("forged.example.net")),  // wrong question
            "garbage",
            ReplyHead(id, AskedName(q), 1) + MxAnswer(10, Name("mx.example.com")),
        };
    });
    Point(server.port());
    EXPECT_EQ(mx::MXQuery("example.com"), "mx.example.com");
}

// Every name but example.com gets a name-error reply; example.com gets a good reply with no
// answers.
TEST_F(MXQueryTest, NoAnswerAsksTheParentDomain) {
    UdpResponder server([](const std::string& q) {
        const std::string name = AskedName(q);
        if (name == "example.com") return std::vector<std::string>{ReplyHead(IdOf(q), name, 0)};
        return std::vector<std::string>{ReplyHead(IdOf(q), name, 0, 0x8183)};
    });
    Point(server.port());
    // Each step drops the leftmost label and stops once the tail example.com has been asked, so
    // four questions go out for this domain.
    EXPECT_EQ(mx::MXQuery("a.b.sub.example.com"), "");
    std::vector<std::string> asked;
    for (const std::string& q : server.questions()) asked.push_back(AskedName(q));
    // Down to, not into, the domain's last two labels.
    EXPECT_EQ(asked, (std::vector<std::string>{"a.b.sub.example.com", "b.sub.example.com", "sub.example.com",
                                               "example.com"}));
    // A domain outside the computer's own is not walked up.
    EXPECT_EQ(mx::MXQuery("x.other.org"), "");
    // Four questions from the walk plus one for x.other.org.
    EXPECT_EQ(server.questions().size(), 5u);
}

// Nothing ever answers. The 3 s bound lies under the 5000 ms default timeout, so it only passes if
// the 500 ms setting is used.
TEST_F(MXQueryTest, SilenceGivesAnEmptyResultInTime) {
    UdpResponder server([](const std::string&) { return std::vector<std::string>{}; });
    Point(server.port());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mx::MXQuery("example.com"), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST_F(MXQueryTest, Errors) {
    // Gives back the description of the RuntimeError MXQuery throws, checking its number and
    // source on the way, or an empty string when nothing is thrown.
    auto raised = [](const std::string& domain) -> std::string {
        try {
            mx::MXQuery(domain);
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 20000);
            EXPECT_EQ(e.source(), "MXQuery");
            return e.description();
        }
        return "";
    };
    // A resolv.conf with no nameserver line gives the "No DNS entries" error. Port 1 has no
    // responder behind it.
    Point(1, "# no server\n");
    EXPECT_EQ(raised("example.com"), "No DNS entries found, MX Query cannot contine.");
    UdpResponder server([](const std::string&) { return std::vector<std::string>{}; });
    Point(server.port());
    // These two domains get the invalid-domain error even with a reachable server.
    EXPECT_EQ(raised("a.io"), "No Valid Domain Specified");
    EXPECT_EQ(raised("bad..example.com"), "No Valid Domain Specified");
}

}  // namespace
