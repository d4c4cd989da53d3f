// The help pages the build places beside the programs: the start, contents
// and search pages and one page for every context number the programs ask
// for (found in the programs' sources, so a new context without a page
// fails here), each a page of its own in plain words whose links lead to
// pages that are there.
#include "common/modHelp.h"
#include "platform/Help.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Every context number the programs open: the numbers handed to
// ShowHelpContext, and the settings dialog's table of its pages' contexts.
std::set<int> ContextsInTheSources() {
    const std::regex call(R"(ShowHelpContext\(\s*(\d+)\s*\))");
    const std::regex settingsPage(R"re(\{\s*"[^"]*"\s*,\s*"[^"]*"\s*,\s*(\d+)\s*\})re");
    std::set<int> contexts;
    for (const char* folder : {"common", "monitor", "reports", "wizard"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(qvtest::SourceFolder()) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string code = qvtest::ReadFile(entry.path().string());
            for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it)
                contexts.insert(std::stoi((*it)[1]));
            if (entry.path().filename() == "Config.cpp")
                for (auto it = std::sregex_iterator(code.begin(), code.end(), settingsPage);
                     it != std::sregex_iterator(); ++it)
                    contexts.insert(std::stoi((*it)[1]));
        }
    }
    return contexts;
}

fs::path HelpFolder() { return fs::path(platform::HelpTopicPath(platform::HelpTopic::Default)).parent_path(); }

// The words a reader sees, without the tags, the navigation and the title.
std::string BodyText(const std::string& page) {
    std::string body = page.substr(page.find("</nav>") == std::string::npos ? 0 : page.find("</nav>"));
    body = std::regex_replace(body, std::regex("<script[^]*?</script>"), " ");
    return std::regex_replace(body, std::regex("<[^>]*>"), " ");
}

std::size_t WordCount(const std::string& text) {
    std::istringstream words(text);
    std::size_t count = 0;
    for (std::string word; words >> word;) ++count;
    return count;
}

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
    // Read once: the sources do not change while the tests run.
    const std::set<int>& contexts = [] () -> const std::set<int>& {
        static const std::set<int> found = ContextsInTheSources();
        return found;
    }();
};

TEST_F(ShippedHelp, TheSourcesNameTheContextsOfEveryWindowWithAHelpButton) {
    // The settings tabs (Main, LAN, Options, Popups and the rest, Email,
    // Pager, Speech, Blocking), the phonebook, the dial-format choice, the
    // report program's panel: the scan finds them all.
    for (int context : {370, 360, 30, 0, 50, 40, 320, 310, 120, 350, 290})
        EXPECT_TRUE(contexts.count(context)) << context;
}

TEST_F(ShippedHelp, EveryContextAndTopicOpensItsPage) {
    for (int context : contexts) EXPECT_EQ(modHelp::ShowHelpContext(context), 1) << context;
    EXPECT_EQ(modHelp::ShowHelpContext(), 1);
    modHelp::ShowHelpContents();
    modHelp::ShowHelpSearch();
    EXPECT_EQ(opened.size(), contexts.size() + 3);
    ASSERT_GE(opened.size(), 3u);
    EXPECT_EQ(opened[contexts.size()], "index.html");
    EXPECT_EQ(opened.back(), "search.html");
}

TEST_F(ShippedHelp, EachPageHasItsTitleAndItsLinksLeadToPagesThatExist) {
    const fs::path folder = HelpFolder();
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
    // The contents lead to every context's page, and to the pages of the
    // windows that have no Help button of their own.
    for (int context : contexts)
        EXPECT_TRUE(linkedFromContents.count(std::to_string(context) + ".html")) << context;
    for (const char* page : {"speeddialer.html", "calllogs.html", "contacts.html", "download.html", "wizard.html"})
        EXPECT_TRUE(linkedFromContents.count(page)) << page;
}

TEST_F(ShippedHelp, PagesReadAsPlainWords) {
    // A caption's mnemonic ("&Save") is a window's, not a reader's; an
    // ampersand between words ("Download & View Only") is a word.
    const std::regex mnemonic("&amp;[A-Za-z]|&[A-Za-z]+(?![A-Za-z;])");
    // Links with nothing between them read as one word ("StartContentsSearch").
    const std::regex adjacentLinks("</a>\\s*<a[ >]");
    for (const auto& entry : fs::directory_iterator(HelpFolder())) {
        if (entry.path().extension() != ".html") continue;
        const std::string page = qvtest::ReadFile(entry.path().string());
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(std::regex_search(page, mnemonic)) << name;
        EXPECT_FALSE(std::regex_search(page, adjacentLinks)) << name;
    }
    // A context's page says what its window does: more than a heading.
    for (int context : contexts) {
        const std::string page = qvtest::ReadFile(platform::HelpPagePath(context));
        EXPECT_GE(WordCount(BodyText(page)), 60u) << context;
    }
}

}  // namespace
