// A printout to a PDF file, looked at as its reader sees it: on paper the
// drawing comes out about the size it has on the screen.
#include "platform/framework/app.h"
#include "platform/framework/standard_ids.h"
#include "tests/shell/started_app.h"
#include "tests/view/view_driver.h"
#include "view/view_command_ids.h"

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

TEST_F(ViewTest, APrintoutHasAboutTheSizeOfTheScreenDrawing) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter* printer = AfxGetApp()->GetPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath("drawing.pdf"));
    // The tests share one program; an earlier one may have left drawing off.
    if (!ActiveView()->m_drawObjects)
        SendCommand(ID_VIEW_DRAW_OBJECTS);
    PressKey(Qt::Key_R, Qt::ShiftModifier);
    Drag({10, 20}, {130, 100});
    const QRect screen = InkBox(ViewPicture());
    ASSERT_FALSE(screen.isEmpty());
    SendCommand(ID_FILE_PRINT_DIRECT);

    // The page as it reads at the screen's own resolution.
    const int dpi = ActiveView()->m_hWnd->logicalDpiX();
    const QString stem = dir.filePath("page");
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", QString::number(dpi), "-singlefile", "-png",
                                             dir.filePath("drawing.pdf"), stem}),
              0);
    const QRect paper = InkBox(QImage(stem + ".png").convertToFormat(QImage::Format_RGB32));
    ASSERT_FALSE(paper.isEmpty()) << "nothing printed";
    const double ratio = double(paper.width()) / screen.width();
    EXPECT_GT(ratio, 0.75) << paper.width() << " against " << screen.width();
    EXPECT_LT(ratio, 1.33) << paper.width() << " against " << screen.width();
}

} // namespace
