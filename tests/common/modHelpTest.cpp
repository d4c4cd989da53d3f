/*
 * Tests turn help context numbers and topics into HTML page paths in the program's help folder and
 * open them through a replaceable opener, so no browser starts. ShowHelpContext returns 1 when the
 * page exists and the opener succeeds, and 0 otherwise. A failed open names the page in a box,
 * while a missing page shows nothing.
 */
#include "common/modHelp.h"
#include "platform/Folders.h"
#include "platform/Help.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

// Pages beside the test program, named so no other test uses them.
class HelpPages : public ::testing::Test {
protected:
    // Each test records the paths it opens instead of launching them, and makes sure the help
    // folder exists.
    void SetUp() override {
        platform::SetHelpOpener([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
        std::filesystem::create_directories(platform::folders::ProgramFolder() + "/help");
    }
    // The default opener is put back and the pages made are removed, so tests elsewhere see
    // neither.
    void TearDown() override {
        platform::SetHelpOpener(nullptr);
        for (const auto& p : made) std::filesystem::remove(p);
    }
    // Writes a stub page and remembers its path for removal.
    void Make(const std::string& path) {
        qvtest::WriteFile(path, "<html></html>");
        made.push_back(path);
    }
    std::vector<std::string> opened, made;
};

TEST_F(HelpPages, ContextNumbersOpenTheirPages) {
    // Deriving the number from the process id keeps concurrent runs of the suite from sharing a
    // page.
    const int context = 900000 + static_cast<int>(::getpid() % 90000);
    Make(platform::HelpPagePath(context));
    EXPECT_EQ(modHelp::ShowHelpContext(context), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], platform::folders::ProgramFolder() + "/help/" + std::to_string(context) + ".html");
}

TEST_F(HelpPages, MissingPagesShowNothing) {
    EXPECT_EQ(modHelp::ShowHelpContext(-424242), 0);
    EXPECT_TRUE(opened.empty());
}

// With no program to open pages (no xdg-utils) the desktop says nothing:
// the user learns which page did not open.
TEST_F(HelpPages, APageTheDesktopCannotOpenIsNamedInABox) {
    platform::testing::ScriptedMessageBoxes boxes;
    // The 800000 range keeps this page apart from the 900000 range of the test above.
    const int context = 800000 + static_cast<int>(::getpid() % 90000);
    Make(platform::HelpPagePath(context));
    // With the opener failing, ShowHelpContext returns 0 and shows one box titled Help that names
    // the page path.
    platform::SetHelpOpener([](const std::string&) { return false; });
    EXPECT_EQ(modHelp::ShowHelpContext(context), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Help");
    EXPECT_NE(boxes.shown()[0].text.find(platform::HelpPagePath(context)), std::string::npos) << boxes.shown()[0].text;
    // A page that is not there stays silent, as ever.
    EXPECT_EQ(modHelp::ShowHelpContext(-424242), 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// Context 0 maps to 0.html, not to the contents page; the topics map to the index, contents and
// search pages.
TEST(HelpPaths, ZeroIsAContextNotTheContents) {
    const std::string folder = platform::folders::ProgramFolder() + "/help/";
    EXPECT_EQ(platform::HelpPagePath(0), folder + "0.html");
    EXPECT_EQ(platform::HelpPagePath(120), folder + "120.html");
    EXPECT_EQ(platform::HelpTopicPath(platform::HelpTopic::Default), folder + "index.html");
    EXPECT_EQ(platform::HelpTopicPath(platform::HelpTopic::Contents), folder + "contents.html");
    EXPECT_EQ(platform::HelpTopicPath(platform::HelpTopic::Search), folder + "search.html");
}

// Contents and Search must open only pages that exist, and a missing context page returns 0
// without raising an error.
TEST(HelpPaths, NoPageNoErrorForEveryRoutine) {
    std::vector<std::string> opened;
    platform::SetHelpOpener([&](const std::string& p) {
        opened.push_back(p);
        return true;
    });
    modHelp::ShowHelpContents();
    modHelp::ShowHelpSearch();
    // No pages exist beside the test program for these.
    EXPECT_EQ(modHelp::ShowHelpContext(-1), 0);
    platform::SetHelpOpener(nullptr);
    for (const auto& p : opened) EXPECT_TRUE(platform::folders::FileExists(p)) << p;
}

}  // namespace
