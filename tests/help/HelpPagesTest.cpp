// The help pages the build places beside the programs: the start, contents
// and search pages and one page for every context number the programs ask
// for, each a page of its own whose links lead to pages that are there.
#include "common/modHelp.h"
#include "platform/Help.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// Settings tabs (Main, LAN, Options, Popups and the rest, Email, Pager,
// Speech, Blocking), the phonebook and its import, the dial-format choice,
// the report program's panel.
constexpr int kContexts[] = {370, 360, 30, 0, 50, 40, 320, 310, 120, 350, 290};

class ShippedHelp : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetHelpOpener([this](const std::string& path) {
            opened.push_back(fs::path(path).filename().string());
            return true;
        });
    }
    void TearDown() override { platform::SetHelpOpener(nullptr); }
    std::vector<std::string> opened;
};

TEST_F(ShippedHelp, EveryContextAndTopicOpensItsPage) {
    for (int context : kContexts) EXPECT_EQ(modHelp::ShowHelpContext(context), 1) << context;
    EXPECT_EQ(modHelp::ShowHelpContext(), 1);
    modHelp::ShowHelpContents();
    modHelp::ShowHelpSearch();
    EXPECT_EQ(opened.size(), std::size(kContexts) + 3);
    EXPECT_EQ(opened[std::size(kContexts)], "index.html");
    EXPECT_EQ(opened.back(), "search.html");
}

TEST_F(ShippedHelp, EachPageHasItsTitleAndItsLinksLeadToPagesThatExist) {
    const fs::path folder = fs::path(platform::HelpTopicPath(platform::HelpTopic::Default)).parent_path();
    const std::regex link("href=\"([^\"#]+)\"");
    const std::regex title("<title>[^<]+ - Quorvane Verasco Help</title>");
    std::set<std::string> linkedFromContents;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".html") continue;
        const std::string page = qvtest::ReadFile(entry.path().string());
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(std::regex_search(page, title)) << name;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1];
            EXPECT_TRUE(fs::exists(folder / target)) << name << " links to " << target;
            if (name == "contents.html") linkedFromContents.insert(target);
        }
    }
    // The contents lead to every context's page.
    for (int context : kContexts)
        EXPECT_TRUE(linkedFromContents.count(std::to_string(context) + ".html")) << context;
}

}  // namespace
