// The printed contact as a PDF, read back with pdftotext: the stored record
// (not unsaved edits), its labels, the masked numbers and the wrapped notes.
#include "PhonebookWindowFixture.h"

#include <QLineEdit>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QtTest/QTest>

namespace phonebookwindow::testing {
namespace {

// The PDF's text in reading order, its layout kept.
std::string PdfText(const std::string& path) {
    QProcess run;
    run.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    EXPECT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    return run.readAllStandardOutput().toStdString();
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        // Runs of blanks between label and value vary with the font.
        std::string squeezed;
        for (const char d : line)
            if (!(d == ' ' && (squeezed.empty() || squeezed.back() == ' '))) squeezed += d;
        while (!squeezed.empty() && (squeezed.back() == ' ' || squeezed.back() == '\f')) squeezed.pop_back();
        if (!squeezed.empty()) lines.push_back(squeezed);
        line.clear();
    }
    return lines;
}

TEST_F(PhonebookWindowTest, RecordPrintsAsAPdfOfTheStoredContact) {
    std::string notes;
    for (int i = 0; i < 30; ++i) notes += "word" + std::to_string(i) + " ";
    notes += "\r\nSecond paragraph.";
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Address", "1 Elm St\r\nFloor 2"}, {"City", "Springfield"},
             {"State", "IL"}, {"PostalCode", "62701"}, {"Phone1", "5551234567"}, {"Phone2", "5559876543"},
             {"PhoneIcon", "2"}, {"PrevCall", "5550001111"}, {"Email", "petra@example.com"}, {"Notes", notes}});
    Phonebook& w = Open();
    QTest::keyClicks(w.tCompany, "Unsaved Co");
    qvtest::TempDir dir;
    const std::string path = dir / "record.pdf";
    {
        QPdfWriter pdf(QString::fromStdString(path));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18)));
        pdf.setResolution(600);
        ASSERT_TRUE(w.DrawSheet(pdf));
    }
    const std::vector<std::string> lines = TextLines(PdfText(path));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], LongDateText(clock_.Now()));
    const std::vector<std::string> fields(lines.begin() + 1, lines.begin() + 9);
    EXPECT_EQ(fields, (std::vector<std::string>{"Name: Petra Lindqvo", "Address: 1 Elm St", "Floor 2",
                                                "City/State: Springfield IL 62701", "Phone(1): (555) 123-4567",
                                                "Fax: (555) 987-6543", "Email: petra@example.com", "NOTES:"}));
    // The notes wrap between words, and each paragraph starts a line.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines.back(), "Second paragraph.");
    std::string joined;
    for (std::size_t i = 9; i + 1 < lines.size(); ++i) joined += (joined.empty() ? "" : " ") + lines[i];
    EXPECT_EQ(joined + " ", notes.substr(0, notes.find('\r')));
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_EQ(all.find("Unsaved"), std::string::npos);
    EXPECT_EQ(all.find("555) 000-1111"), std::string::npos);
}

}  // namespace
}  // namespace phonebookwindow::testing
