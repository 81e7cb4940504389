// The About box as its user reads it: no line is cut off at its edge.
#include "tests/shell/about_test_support.h"
#include "tests/shell/started_app.h"

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(AboutBox, EveryLineShowsItsWholeText) {
    ASSERT_TRUE(StartApp());
    QStringList lines;
    RunAboutBox(
        [&](QWidget* box) {
            for (QLabel* label : box->findChildren<QLabel*>()) {
                // A label without text, such as one that only holds a picture, has nothing to cut
                // off.
                if (label->text().isEmpty())
                    continue;
                lines << label->text();
                const QRect room = label->contentsRect();
                // Wraps the text to the label's width; the result sticks out of room when the
                // lines need more height or one word is too wide.
                const QRect needed =
                    QFontMetrics(label->font())
                        .boundingRect(room, Qt::TextWordWrap | label->alignment(), label->text());
                EXPECT_TRUE(room.contains(needed)) << label->text().toStdString() << " is cut off";
            }
        },
        Qt::Key_Escape);
    // Without this the test would pass on a box with no labels, since the loop would check
    // nothing.
    EXPECT_FALSE(lines.filter("Copyright").isEmpty()) << lines.join("|").toStdString();
}

} // namespace
