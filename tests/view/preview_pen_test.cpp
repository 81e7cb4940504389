// The print preview of a drawing, fitted to the window, shows every line,
// outline and stroke: the page is the printout (five printer pixels to a
// screen pixel) shrunk to the window, where each one-pixel stroke would
// come out a fraction of a pixel wide, and the pen keeps it one pixel.
#include "platform/framework/preview_view.h"
#include "platform/framework/standard_ids.h"
#include "driver/modal_answer.h"
#include "tests/shell/started_app.h"
#include "tests/view/view_driver.h"
#include "view/view_command_ids.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QPrinter>
#include <QScrollArea>

namespace {

struct Ink {
    QRect box;
    int pixels = 0;
};

// The dark pixels of a picture, within an area of it.
Ink DarkIn(const QImage& picture, const QRect& area) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                ink.box |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
    return ink;
}

QWidget* PreviewCanvas() {
    for (QScrollArea* area : MainWindow()->findChildren<QScrollArea*>()) {
        CWnd* pWnd = CWnd::FromHandle(area);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CPreviewView)))
            return area->widget();
    }
    return nullptr;
}

TEST_F(ViewTest, PreviewShowsEveryStrokeOfTheDrawing) {
    struct Case {
        const char* kind;
        int key;
        std::vector<QPoint> gesture;
    };
    const Case cases[] = {
        {"line", Qt::Key_L, {{20, 30}, {260, 90}}},
        {"circle", Qt::Key_C, {{120, 100}, {170, 100}}},
        {"freehand", Qt::Key_S, {{20, 40}, {80, 120}, {140, 40}, {200, 120}, {260, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        {
            // Quillo asks whether to save the case before; it is not kept.
            ModalAnswer discard([](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    box->button(QMessageBox::No)->click();
            });
            SendCommand(ID_FILE_NEW);
        }
        if (!ActiveView()->m_drawObjects)
            SendCommand(ID_VIEW_DRAW_OBJECTS);
        PressKey(c.key, Qt::ShiftModifier);
        Press(c.gesture.front());
        for (const QPoint& at : c.gesture)
            MoveHeld(at);
        Release(c.gesture.back());
        const QImage view = ViewPicture();
        const Ink screen = DarkIn(view, view.rect());
        ASSERT_GT(screen.pixels, 0);

        SendCommand(ID_FILE_PRINT_PREVIEW);
        QWidget* canvas = PreviewCanvas();
        ASSERT_NE(canvas, nullptr) << "no preview in the main window";
        const QImage picture = canvas->grab().toImage();
        QRect page;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == qRgb(255, 255, 255))
                    page |= QRect(x, y, 1, 1);
        QPrinter* printer = AfxGetApp()->GetPrinter();
        const double scale = 5.0 * page.width() /
                             printer->pageLayout().fullRectPixels(printer->resolution()).width();
        ASSERT_LT(scale, 1) << "the page is not shrunk";
        const Ink preview = DarkIn(picture, page);
        EXPECT_NEAR(preview.box.width(), screen.box.width() * scale, 3);
        EXPECT_NEAR(preview.box.height(), screen.box.height() * scale, 3);
        // A one-pixel stroke keeps a pixel for each step along it.
        EXPECT_GT(preview.pixels, 0.7 * scale * screen.pixels)
            << preview.pixels << " dark pixels, " << screen.pixels << " on the screen";
        SendCommand(AFX_ID_PREVIEW_CLOSE);
        ASSERT_EQ(PreviewCanvas(), nullptr);
    }
}

} // namespace
