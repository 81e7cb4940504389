// Printing the drawing to a PDF file, measured on the rendered page: the
// printout is the screen drawing five times over, in printer pixels.
#include "platform/framework/app.h"
#include "platform/framework/standard_ids.h"
#include "driver/modal_answer.h"
#include "tests/shell/started_app.h"
#include "tests/view/view_driver.h"
#include "view/view_command_ids.h"

#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// The smallest rectangle holding every pixel that is not white.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

class Print : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            GTEST_SKIP() << "pdftoppm is not installed";
        ASSERT_TRUE(m_dir.isValid());
        QPrinter* printer = AfxGetApp()->GetPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(Pdf());
    }

    QString Pdf() const { return m_dir.filePath("drawing.pdf"); }

    // The page's top left corner, big enough for what the tests draw, at
    // the printer's own resolution.
    QImage RenderedPage() const {
        const int dpi = AfxGetApp()->GetPrinter()->resolution();
        const QString stem = m_dir.filePath("page");
        const int rc = QProcess::execute(
            "pdftoppm", {"-r", QString::number(dpi), "-x", "0", "-y", "0", "-W", "1200", "-H",
                         "1200", "-singlefile", "-png", Pdf(), stem});
        EXPECT_EQ(rc, 0);
        return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
    }

    // Two gradient rectangles, apart, so that both size and placement show.
    void DrawTwoRectangles() {
        PressKey(Qt::Key_R, Qt::ShiftModifier);
        Drag({10, 20}, {50, 40});
        Drag({70, 60}, {110, 100});
    }

    QTemporaryDir m_dir;
};

TEST_F(Print, PrintDirectDrawsFiveTimesTheScreen) {
    DrawTwoRectangles();
    const QRect screen = InkBox(ViewPicture());
    ASSERT_FALSE(screen.isEmpty());
    SendCommand(ID_FILE_PRINT_DIRECT);
    const QRect paper = InkBox(RenderedPage());
    ASSERT_FALSE(paper.isEmpty()) << "nothing printed";
    EXPECT_NEAR(paper.width(), 5 * screen.width(), 5);
    EXPECT_NEAR(paper.height(), 5 * screen.height(), 5);
}

TEST_F(Print, PrintAsksForThePrinterFirst) {
    DrawTwoRectangles();
    ModalAnswer answer([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    SendCommand(ID_FILE_PRINT);
    EXPECT_EQ(answer.seen(), 1);
    EXPECT_FALSE(InkBox(RenderedPage()).isEmpty());
}

TEST_F(Print, WithDrawObjectsOffThePageIsBlank) {
    DrawTwoRectangles();
    SendCommand(ID_VIEW_DRAW_OBJECTS);
    SendCommand(ID_FILE_PRINT_DIRECT);
    const QImage page = RenderedPage();
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(InkBox(page).isEmpty());
}

// At the PDF printer's resolution the 5x printout comes out about the size
// the drawing has on the screen, as its reader sees the page.
TEST_F(Print, APrintoutHasAboutTheSizeOfTheScreenDrawing) {
    // The tests share one program; an earlier one may have left drawing off.
    if (!ActiveView()->m_drawObjects)
        SendCommand(ID_VIEW_DRAW_OBJECTS);
    PressKey(Qt::Key_R, Qt::ShiftModifier);
    Drag({10, 20}, {130, 100});
    const QRect screen = InkBox(ViewPicture());
    ASSERT_FALSE(screen.isEmpty());
    SendCommand(ID_FILE_PRINT_DIRECT);
    const int dpi = ActiveView()->m_hWnd->logicalDpiX();
    const QString stem = m_dir.filePath("screen-sized");
    ASSERT_EQ(QProcess::execute("pdftoppm",
                                {"-r", QString::number(dpi), "-singlefile", "-png", Pdf(), stem}),
              0);
    const QRect paper = InkBox(QImage(stem + ".png").convertToFormat(QImage::Format_RGB32));
    ASSERT_FALSE(paper.isEmpty()) << "nothing printed";
    const double ratio = double(paper.width()) / screen.width();
    EXPECT_GT(ratio, 0.75) << paper.width() << " against " << screen.width();
    EXPECT_LT(ratio, 1.33) << paper.width() << " against " << screen.width();
}

} // namespace
