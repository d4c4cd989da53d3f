// The mail password in the settings file: protected with this user's key,
// the older Base64 form still read, and a key file others may read refused.
#include "monitor/notify/mail/StoredPassword.h"

#include "monitor/notify/mail/MailEncoding.h"
#include "platform/SecretStore.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using mail::PasswordFromStored;
using mail::StoredFormOf;

class StoredPasswordTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(platform::secrets::KeyPath()); }
    void TearDown() override { std::filesystem::remove(platform::secrets::KeyPath()); }
};

TEST_F(StoredPasswordTest, ProtectedFormRoundTrip) {
    const auto stored = StoredFormOf("s3cret \xE9!");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)[0], mail::kProtectedMarker);
    EXPECT_EQ(stored->find_first_of("\r\n "), std::string::npos);  // one line in the file
    EXPECT_EQ(stored->find("s3cret"), std::string::npos);
    const mail::PasswordRead read = PasswordFromStored(*stored);
    EXPECT_EQ(read.clear, "s3cret \xE9!");
    EXPECT_FALSE(read.olderForm);
    EXPECT_TRUE(read.error.empty());
    // Each protection is fresh: the same password never stores the same text.
    EXPECT_NE(*StoredFormOf("s3cret \xE9!"), *stored);
    EXPECT_EQ(*StoredFormOf(""), "");
}

TEST_F(StoredPasswordTest, KeyFileIsPrivate) {
    ASSERT_TRUE(StoredFormOf("x").has_value());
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
    const auto stored = StoredFormOf("pw");
    ASSERT_TRUE(stored.has_value());
    const std::string key = platform::secrets::KeyPath();

    // A key others may read is not used, for reading or for writing.
    ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
    mail::PasswordRead read = PasswordFromStored(*stored);
    EXPECT_EQ(read.clear, "");
    EXPECT_NE(read.error.find("may be read by other users"), std::string::npos) << read.error;
    std::string error;
    EXPECT_FALSE(StoredFormOf("pw", &error).has_value());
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

}  // namespace
