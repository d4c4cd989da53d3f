/*
 * Tests a paged string builder. PageSize (in bytes, two per character) and PageCount set up the
 * pages, ClearBuffer empties the text, Append copies pieces into pages and adds pages as needed,
 * and Value joins the text. Accessors report the length in characters and bytes and the bytes
 * allocated. A bad setting or overfilling raises RuntimeError and leaves the text as it was.
 */
#include "common/cFastCat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets 4096-byte pages, 2048 characters each, up to 99999 pages, and calls ClearBuffer after the
// settings before anything is appended.
cFastCat Prepared() {
    cFastCat cat;
    cat.PageSize(4096);
    cat.PageCount(99999);
    cat.ClearBuffer();
    return cat;
}

// n letters cycling from first, so that pieces of different lengths and offsets can be told apart
// when compared.
std::string Pattern(std::size_t n, char first = 'a') {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(first + i % 26));
    return s;
}

// A fresh builder has no page size, page count or buffer, and its text is empty.
TEST(cFastCat, NewBuilder) {
    cFastCat cat;
    EXPECT_EQ(cat.PageSize(), 0);
    EXPECT_EQ(cat.PageCount(), 0);
    EXPECT_EQ(cat.TotalBufferSize(), 0);
    EXPECT_EQ(cat.Value(), "");
    EXPECT_EQ(cat.StringLength(), 0);
}

// Three characters take 6 bytes, and the first page of 4096 bytes is allocated.
TEST(cFastCat, SmallAppend) {
    cFastCat cat = Prepared();
    cat.Append("abc");
    EXPECT_EQ(cat.Value(), "abc");
    EXPECT_EQ(cat.StringLength(), 3);
    EXPECT_EQ(cat.StringLengthB(), 6);
    EXPECT_EQ(cat.TotalBufferSize(), 4096);
    EXPECT_EQ(cat.PageCount(), 99999);
    EXPECT_EQ(cat.PageSize(), 4096);
}

// 2048 characters fill one page exactly; one more opens a second page, doubling the buffer to
// 8192.
TEST(cFastCat, FullPageThenOneMore) {
    cFastCat cat = Prepared();
    const std::string page = Pattern(2048);
    cat.Append(page);
    EXPECT_EQ(cat.TotalBufferSize(), 4096);
    EXPECT_EQ(cat.StringLength(), 2048);
    cat.Append("Z");
    EXPECT_EQ(cat.TotalBufferSize(), 8192);
    EXPECT_EQ(cat.StringLength(), 2049);
    EXPECT_EQ(cat.Value(), page + "Z");
}

// 1000 plus 1500 characters make 5000 bytes, more than 4096, so b is split across pages one and
// two.
TEST(cFastCat, PieceStraddlesTheBoundary) {
    cFastCat cat = Prepared();
    const std::string a = Pattern(1000, 'a'), b = Pattern(1500, 'A');
    cat.Append(a);
    cat.Append(b);
    EXPECT_EQ(cat.StringLengthB(), 5000);
    EXPECT_EQ(cat.TotalBufferSize(), 8192);
    EXPECT_EQ(cat.Value(), a + b);
}

// 3000 short lines cross many page boundaries and must come back in order.
TEST(cFastCat, ManyLinesInOrder) {
    cFastCat cat = Prepared();
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = "line " + std::to_string(i) + "\r\n";
        cat.Append(line);
        expected += line;
    }
    EXPECT_EQ(cat.Value(), expected);
    EXPECT_EQ(cat.StringLength(), static_cast<std::int32_t>(expected.size()));
}

// ClearBuffer keeps the allocated pages, so the buffer size is unchanged and later appends
// overwrite the old text.
TEST(cFastCat, ClearBufferKeepsPages) {
    cFastCat cat = Prepared();
    cat.Append(Pattern(3000));
    const auto total = cat.TotalBufferSize();
    cat.ClearBuffer();
    EXPECT_EQ(cat.Value(), "");
    EXPECT_EQ(cat.StringLength(), 0);
    EXPECT_EQ(cat.TotalBufferSize(), total);
    cat.Append("xyz");
    EXPECT_EQ(cat.Value(), "xyz");
    // The reused second page holds the new text, not the old.
    cat.Append(Pattern(2100, 'A'));
    EXPECT_EQ(cat.Value(), "xyz" + Pattern(2100, 'A'));
}

// Page size errors carry 7777 and page count errors 7776, both with source "cFastCat". Zero and
// negative values both fail, and the old settings and text remain.
TEST(cFastCat, ErrorsLeaveTheTextAlone) {
    cFastCat cat = Prepared();
    cat.Append("keep");
    try {
        cat.PageSize(0);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 7777);
        EXPECT_EQ(e.source(), "cFastCat");
        EXPECT_EQ(e.description(), "Buffer page size must be larger than zero characters");
    }
    try {
        cat.PageCount(-1);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 7776);
        EXPECT_EQ(e.source(), "cFastCat");
        EXPECT_EQ(e.description(), "Buffer must contain at least one page");
    }
    EXPECT_THROW(cat.PageSize(-4096), RuntimeError);
    EXPECT_THROW(cat.PageCount(0), RuntimeError);
    EXPECT_EQ(cat.Value(), "keep");
    EXPECT_EQ(cat.PageSize(), 4096);
    EXPECT_EQ(cat.PageCount(), 99999);
}

// Two 8-byte pages hold 8 characters. "abcdef" plus "ghi" would be 9, so that append throws error
// 9 and adds nothing, while "gh" fits exactly.
TEST(cFastCat, MoreThanThePagesHoldIsSubscriptOutOfRange) {
    cFastCat cat;
    cat.PageSize(8);  // four characters a page
    cat.PageCount(2);
    cat.Append("abcdef");
    try {
        cat.Append("ghi");
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_EQ(cat.Value(), "abcdef");
    cat.Append("gh");
    EXPECT_EQ(cat.Value(), "abcdefgh");
}

// A 14-character piece after "ab" fills four 4-character pages, so 32 bytes are allocated.
TEST(cFastCat, PieceLongerThanAPage) {
    cFastCat cat;
    cat.PageSize(8);
    cat.PageCount(10);
    cat.Append("ab");
    cat.Append("cdefghijklmnop");
    EXPECT_EQ(cat.Value(), "abcdefghijklmnop");
    EXPECT_EQ(cat.TotalBufferSize(), 32);
}

// With no page size set there is no room, so Append throws and the text stays empty.
TEST(cFastCat, AppendBeforeAPageSizeIsRefused) {
    cFastCat cat;
    EXPECT_THROW(cat.Append("x"), RuntimeError);
    EXPECT_EQ(cat.Value(), "");
}

// Reset empties the text. The settings must then be given again, with ClearBuffer, before longer
// text fits.
TEST(cFastCat, ResetThenSetUpAgain) {
    cFastCat cat = Prepared();
    cat.Append(Pattern(5000));
    cat.Reset();
    EXPECT_EQ(cat.Value(), "");
    EXPECT_EQ(cat.StringLength(), 0);
    // Before the page count is set again, only one page can be filled.
    cat.Append("ab");
    EXPECT_EQ(cat.Value(), "ab");
    EXPECT_THROW(cat.Append(Pattern(2100)), RuntimeError);
    EXPECT_EQ(cat.Value(), "ab");
    cat.PageSize(4096);
    cat.PageCount(99999);
    cat.ClearBuffer();
    cat.Append(Pattern(2100));
    EXPECT_EQ(cat.Value(), Pattern(2100));
}

// Lowering PageCount to 1 keeps the 100 characters already in the first page, and raising it again
// lets Append add pages.
TEST(cFastCat, ShrinkingThePageTableKeepsWhatFits) {
    cFastCat cat = Prepared();
    cat.Append(Pattern(100));
    cat.PageCount(1);
    EXPECT_EQ(cat.Value(), Pattern(100));
    cat.PageCount(5);
    cat.Append(Pattern(3000));
    EXPECT_EQ(cat.Value(), Pattern(100) + Pattern(3000));
}

}  // namespace
