// The mail password in the settings file: protected with this user's key
// together with the server and user it was typed for, the older forms
// still read, and a key file others may read refused.
#include "monitor/notify/mail/StoredPassword.h"

#include "monitor/notify/mail/MailEncoding.h"
#include "platform/SecretStore.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

using mail::PasswordFromStored;
using mail::PasswordBinding;
using mail::StoredFormOf;

const PasswordBinding kDesk{"smtp.example.com", "587", "desk"};

class StoredPasswordTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(platform::secrets::KeyPath()); }
    void TearDown() override { std::filesystem::remove(platform::secrets::KeyPath()); }
};

TEST_F(StoredPasswordTest, ProtectedFormRoundTrip) {
    const auto stored = StoredFormOf("s3cret \xE9!", kDesk);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)[0], mail::kProtectedMarker);
    EXPECT_EQ(stored->find_first_of("\r\n "), std::string::npos);  // one line in the file
    EXPECT_EQ(stored->find("s3cret"), std::string::npos);
    const mail::PasswordRead read = PasswordFromStored(*stored);
    EXPECT_EQ(read.clear, "s3cret \xE9!");
    EXPECT_FALSE(read.olderForm);
    EXPECT_TRUE(read.error.empty());
    // Each protection is fresh: the same password never stores the same text.
    EXPECT_NE(*StoredFormOf("s3cret \xE9!", kDesk), *stored);
    EXPECT_EQ(*StoredFormOf("", kDesk), "");
}

TEST_F(StoredPasswordTest, KeepsTheServerAndUserItWasTypedFor) {
    const auto stored = StoredFormOf("s3cret", kDesk);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->find("smtp.example.com"), std::string::npos);
    const mail::PasswordRead read = PasswordFromStored(*stored);
    ASSERT_TRUE(read.binding.has_value());
    EXPECT_EQ(read.binding->host, "smtp.example.com");
    EXPECT_EQ(read.binding->port, "587");
    EXPECT_EQ(read.binding->user, "desk");
    EXPECT_EQ(read.clear, "s3cret");
    struct Named {
        const char* server;
        const char* user;
        bool fits;
    };
    for (const Named named : {Named{"smtp.example.com:587", "desk", true}, Named{" SMTP.Example.COM : 587 ", "desk", true},
                              Named{"smtp.example.com:25", "desk", false}, Named{"smtp.example.com", "desk", false},
                              Named{"smtp.example.org:587", "desk", false}, Named{"smtp.example.com:587", "desk2", false},
                              Named{"smtp.example.com:587", "", false}})
        EXPECT_EQ(mail::PasswordFits(read, mail::BindingNamed(named.server, named.user), false), named.fits)
            << named.server << " " << named.user;
    EXPECT_EQ(mail::NotSentBecause(read, mail::BindingNamed("mx.example.org", "")),
              "The stored e-mail password was entered for the server smtp.example.com:587 and the user desk, not "
              "for the server mx.example.org:25 and no user name, which the settings name now: no login was sent. "
              "To send it there, type the password again in the settings (E-mail page).");
    // No password goes anywhere.
    EXPECT_TRUE(mail::PasswordFits(PasswordFromStored(""), mail::BindingNamed("mx.example.org", ""), true));
}

// What was protected before passwords kept their server: the password
// alone. It goes to the server named until this user's passwords have
// been kept with theirs; then it is one put back into the shared file.
TEST_F(StoredPasswordTest, APasswordWithoutItsServerFitsOnlyUntilOnesWithIt) {
    const auto bytes = platform::secrets::Protect("earlier pw");
    ASSERT_TRUE(bytes.has_value());
    for (const std::string& stored :
         {std::string(1, mail::kProtectedMarker) + mail::Base64SingleLine(*bytes), mail::Base64SingleLine("earlier pw")}) {
        const mail::PasswordRead read = PasswordFromStored(stored);
        EXPECT_EQ(read.clear, "earlier pw");
        EXPECT_TRUE(read.olderForm);
        EXPECT_FALSE(read.binding.has_value());
        EXPECT_TRUE(mail::PasswordFits(read, kDesk, false));
        EXPECT_FALSE(mail::PasswordFits(read, kDesk, true));
        EXPECT_EQ(mail::NotSentBecause(read, kDesk).find("The stored e-mail password was not entered for the server "
                                                         "smtp.example.com:587 and the user desk,"),
                  0u);
    }
}

TEST_F(StoredPasswordTest, KeyFileIsPrivate) {
    ASSERT_TRUE(StoredFormOf("x", kDesk).has_value());
    struct stat st {};
    ASSERT_EQ(::stat(platform::secrets::KeyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat(std::filesystem::path(platform::secrets::KeyPath()).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(StoredPasswordTest, OlderFormAndEmptyValues) {
    const mail::PasswordRead older = PasswordFromStored(mail::Base64SingleLine("plain old"));
    EXPECT_EQ(older.clear, "plain old");
    EXPECT_TRUE(older.olderForm);
    EXPECT_EQ(PasswordFromStored("").clear, "");
    EXPECT_EQ(PasswordFromStored("   ").clear, "");
    EXPECT_FALSE(PasswordFromStored(" ").olderForm);
}

TEST_F(StoredPasswordTest, RefusedKeyAndForeignValues) {
    const auto stored = StoredFormOf("pw", kDesk);
    ASSERT_TRUE(stored.has_value());
    const std::string key = platform::secrets::KeyPath();

    // A key others may read is not used, for reading or for writing.
    ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
    mail::PasswordRead read = PasswordFromStored(*stored);
    EXPECT_EQ(read.clear, "");
    EXPECT_NE(read.error.find("may be read by other users"), std::string::npos) << read.error;
    std::string error;
    EXPECT_FALSE(StoredFormOf("pw", kDesk, &error).has_value());
    EXPECT_NE(error.find("chmod 600"), std::string::npos);
    ASSERT_EQ(::chmod(key.c_str(), 0600), 0);
    EXPECT_EQ(PasswordFromStored(*stored).clear, "pw");

    // A changed byte, another key, or a link in the key's place.
    std::string changed = *stored;
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(PasswordFromStored(changed).error.empty());
    EXPECT_FALSE(PasswordFromStored("~###").error.empty());
    std::filesystem::remove(key);
    EXPECT_NE(PasswordFromStored(*stored).error.find("missing"), std::string::npos);
    qvtest::TempDir elsewhere;
    qvtest::WriteFile(elsewhere / "k", std::string(32, 'k'));
    ::chmod((elsewhere / "k").c_str(), 0600);
    std::filesystem::create_symlink(elsewhere / "k", key);
    EXPECT_NE(PasswordFromStored(*stored).error.find("link"), std::string::npos);
}

// What another user makes of the stored form: the password, or the error.
std::string OpenedAs(uid_t uid, gid_t gid, const std::string& stored) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const gid_t groups[] = {gid};
        if (::setgroups(1, groups) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
        const mail::PasswordRead read = PasswordFromStored(stored);
        const std::string answer = read.error.empty() ? "clear:" + read.clear : "error:" + read.error;
        const bool written = ::write(pipeFds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
}

// Users who share the settings file all send the alerts: the install step
// makes the machine's key for the data folder's group, and a password one
// user stored opens for another user of that group, and for nobody else.
TEST(SharedMailKeyTest, AnotherUserOfTheDataFolderGroupOpensThePassword) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root; not run as uid " << ::geteuid();
    const struct group* users = ::getgrnam("users");
    const gid_t group = users != nullptr ? users->gr_gid : 0;
    const std::string groupName = users != nullptr ? "users" : "root";
    qvtest::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    ::setenv("QUORVANE_MACHINE_STORE", (dir / "etc/machine-registry.ini").c_str(), 1);
    ::setenv("QUORVANE_SYSCTL_DIR", (dir / "etc/sysctl.d").c_str(), 1);
    const auto ownKeyOnly = StoredFormOf("earlier pw", kDesk);
    ASSERT_TRUE(ownKeyOnly.has_value());
    const std::string common = std::getenv("QUORVANE_COMMON_APPDATA");
    ::setenv("QUORVANE_COMMON_APPDATA", (dir / "var").c_str(), 1);
    const std::string install =
        "'" + qvtest::SourceFolder() + "/scripts/install-data-folder.sh' " + groupName + " >/dev/null";
    const int installed = std::system(install.c_str());
    ::setenv("QUORVANE_COMMON_APPDATA", common.c_str(), 1);
    ASSERT_EQ(installed, 0) << install;
    // A password stored before the machine had its key still opens, and is
    // to be stored again so the others can open it too.
    const mail::PasswordRead earlier = PasswordFromStored(*ownKeyOnly);
    EXPECT_EQ(earlier.clear, "earlier pw");
    EXPECT_TRUE(earlier.olderForm);

    const auto stored = StoredFormOf("shared pw", kDesk);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(OpenedAs(4242, group, *stored), "clear:shared pw");
    const std::string stranger = OpenedAs(4243, 4243, *stored);
    EXPECT_NE(stranger.find("error:The key file " + platform::secrets::SharedKeyPath() +
                            " cannot be read: this user is not in the group of the data folder"),
              std::string::npos)
        << stranger;
    // The settings file alone, with another machine's key: nothing.
    std::filesystem::remove(platform::secrets::SharedKeyPath());
    qvtest::WriteFile(platform::secrets::SharedKeyPath(), std::string(32, 'o'));
    ::chmod(platform::secrets::SharedKeyPath().c_str(), 0640);
    EXPECT_EQ(PasswordFromStored(*stored).clear, "");
    ::unsetenv("QUORVANE_MACHINE_STORE");
}

}  // namespace
