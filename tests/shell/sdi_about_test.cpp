/*
 * Checks Quillo's About box, which shows its page in a single text area. One test opens the box
 * once for each closing key; the other reads the page's text, heading, picture and height from the
 * area's document while the box is open. Both set a flag at the end of the lambda, because a
 * failed ASSERT in it would leave only the lambda.
 */
#include "tests/shell/about_test_support.h"
#include "tests/shell/started_app.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>

#include <gtest/gtest.h>

namespace {

// The box has no OK button; Esc and Enter both end it.
TEST(AboutBox, ClosesWithEscOrEnter) {
    ASSERT_TRUE(StartApp());
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        bool checked = false;
        const int shown = RunAboutBox(
            [&](QWidget* box) {
                EXPECT_EQ(box->windowTitle(), "About Quillo");
                EXPECT_EQ(box->findChildren<QTextEdit*>().size(), 1);
                EXPECT_TRUE(box->findChildren<QPushButton*>().isEmpty());
                checked = true;
            },
            key);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(checked);
    }
}

// The images the document lays out, as loaded.
std::vector<QImage> Pictures(QTextDocument* document) {
    std::vector<QImage> pictures;
    // An image in a text document is a fragment with an image format, so each block's fragments
    // are searched in page order.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                // The format holds only the image's name; the document resolves that name to the
                // loaded picture.
                const QVariant picture = document->resource(QTextDocument::ImageResource,
                                                            QUrl(format.toImageFormat().name()));
                // A picture that did not load is added as a null image, so it still counts but
                // fails the size check.
                pictures.push_back(picture.value<QPixmap>().toImage());
            }
        }
    return pictures;
}

// The text area shows the program's About page as the resources hold it:
// heading, version, the paragraph, the picture and the copyright, all of it
// within the area, which has no scroll bar.
TEST(AboutBox, ShowsTheAboutPage) {
    ASSERT_TRUE(StartApp());
    bool checked = false;
    RunAboutBox(
        [&](QWidget* box) {
            const auto areas = box->findChildren<QTextEdit*>();
            ASSERT_EQ(areas.size(), 1);
            QTextEdit* area = areas.front();
            const QString text = area->toPlainText();
            EXPECT_NE(text, "<>");
            // Empty lines are dropped, so the indexes below count only lines with text.
            const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
            // Guards those indexes: a shorter page ends the checks here.
            ASSERT_GE(lines.size(), 3) << text.toStdString();
            EXPECT_EQ(lines[0], "Quillo");
            EXPECT_EQ(lines[1], "Version 2.0");
            EXPECT_TRUE(lines[2].contains("transaction engine")) << lines[2].toStdString();
            EXPECT_TRUE(text.contains("Copyright")) << text.toStdString();
            EXPECT_EQ(area->document()->begin().blockFormat().headingLevel(), 1);
            const std::vector<QImage> pictures = Pictures(area->document());
            ASSERT_EQ(pictures.size(), 1u);
            EXPECT_EQ(pictures[0].size(), QSize(32, 32));
            // The viewport is the visible part of the area, so a page no taller than it needs no
            // scrolling.
            EXPECT_LE(area->document()->documentLayout()->documentSize().height(),
                      area->viewport()->height());
            checked = true;
        },
        Qt::Key_Escape);
    EXPECT_TRUE(checked);
}

} // namespace
