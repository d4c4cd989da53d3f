// The preview window on the X desktop, its first page written to the build
// folder as a picture for a person to look at.
#include "tests/reports/printengine/PreviewFixture.h"
#include "tests/support/XServerView.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(PreviewForm, Screenshot) {
    QV_REQUIRE_X_DESKTOP();
    Shown s(-2);
    const QString path = QString(QV_REPORTS_TEST_OUT) + "/preview-page1.png";
    ASSERT_TRUE(s.form.grab().save(path));
    // The page is drawn: some pixels of the picture are dark.
    const QImage page = s.form.PageImg->pixmap().toImage();
    int dark = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
}

}  // namespace
