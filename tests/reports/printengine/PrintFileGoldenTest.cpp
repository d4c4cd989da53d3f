// The print file of a small document, byte for byte: the header and one
// record of every command kind, against the record layout and against the
// stored fixture.
#include "reports/printengine/TavelPrinter.h"
#include "tests/reports/printengine/PrintFileBytes.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Text, a font change, a line, a box, a picture and a page break; every
// position is given, so no byte depends on font metrics.
std::string RecordSmallDocument() {
    TavelPrinter engine;
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.SetOrientation(1);
    engine.SetTitle("Daily Calls");
    engine.TextOut(1.0, "Hello");
    engine.SetFont("Arial", 10, 5);
    engine.Y = 1.5;
    engine.TextOut(0.5, "  Lead   ");
    engine.LineOut(0.5, 2.0, 8.0, 2.0);
    engine.BoxOut(1.0, 3.0, 4.25, 5.5);
    engine.ImageOut("/data/Chart.bmp", 1.0, 6.0, 2.0, 3.0);
    engine.NewPage();
    engine.Y = 0.75;
    engine.TextOut(1.25, "Two");
    engine.EndDoc();
    return qvtest::ReadFile(engine.PrintFile());
}

std::string ExpectedSmallDocument() {
    using expect::Command;
    expect::Record header;
    header.I16(0, 1).I16(2, 5).F64(4, 1.3).I16(12, 0).Text(14, 100, "Arial").I16(114, 12)
        .I32(116, 0).I16(120, 0).Text(122, 100, "Daily Calls");  // 222..421: zero bytes
    const expect::Record records[] = {
        header,
        Command(1, "TEXTOUT").F64(10, 1.0).F64(18, 0.0).Text(26, 230, "Hello"),
        Command(1, "SETFONT").Text(10, 200, "Arial").I16(210, 10).I16(212, -1).I16(214, -1)
            .I16(216, 0),
        Command(1, "TEXTOUT").F64(10, 0.5).F64(18, 1.5).Text(26, 230, "  Lead"),
        Command(1, "LINEOUT").F64(10, 0.5).F64(18, 2.0).F64(26, 8.0).F64(34, 2.0),
        Command(1, "BOXOUT").F64(10, 1.0).F64(18, 3.0).F64(26, 4.25).F64(34, 5.5),
        Command(1, "IMAGEOUT").F64(10, 1.0).F64(18, 6.0).F64(26, 3.0).F64(34, 2.0)
            .Text(42, 214, "/data/Chart.bmp"),
        Command(1, "NEWPAGE"),
        Command(2, "TEXTOUT").F64(10, 1.25).F64(18, 0.75).Text(26, 230, "Two"),
        Command(2, "ENDDOC"),
    };
    std::string bytes;
    for (const auto& r : records) bytes += r.bytes();
    return bytes;
}

void ExpectSameRecords(const std::string& actual, const std::string& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(actual[i]), static_cast<unsigned char>(expected[i]))
            << "record " << i / expect::kRecord + 1 << ", offset " << i % expect::kRecord;
}

TEST(PrintFileGolden, SmallDocumentMatchesTheRecordLayout) {
    ExpectSameRecords(RecordSmallDocument(), ExpectedSmallDocument());
}

TEST(PrintFileGolden, SmallDocumentMatchesTheStoredFixture) {
    ExpectSameRecords(RecordSmallDocument(), qvtest::DataFile("reports/small-document.vpr"));
}

}  // namespace
