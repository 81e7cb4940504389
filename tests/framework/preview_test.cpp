// Print preview as its user meets it: inside the main frame, over the
// documents, with its own toolbar; the page fitted to the window and drawn
// through the printing virtuals with a pen that stays one pixel wide at
// every zoom.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/preview_view.h"
#include "platform/framework/standard_ids.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace {

// A snapshot of one toolbar button as the user sees it. The defaulted comparison lets a test hold
// the whole toolbar, order included, against an expected vector.
struct Button {
    QString text;
    bool enabled;
    friend bool operator==(const Button&, const Button&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison lists entries such as
// "Next Page" disabled instead of raw bytes.
void PrintTo(const Button& b, std::ostream* out) {
    *out << '"' << b.text.toStdString() << '"' << (b.enabled ? "" : " disabled");
}

class PreviewTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
    }

    // QuilloMDI starts without a document, so one is made here; Quillo has its first one open
    // already. Either way there is an active view to preview when this returns.
    void Start(bool mdi) {
        if (mdi) {
            StartMdi();
            ASSERT_NE(NewMdiDocument(), nullptr);
        } else {
            StartSdi();
        }
        // Printing goes to a file in the test's temporary folder, so pressing Print in the preview
        // leaves something to check and needs no real printer.
        m_app->GetPrinter()->setOutputFormat(QPrinter::PdfFormat);
        m_app->GetPrinter()->setOutputFileName(Path("out.pdf"));
    }

    // The idle run lets layout and the updates done at idle time finish before a test looks at the
    // preview's buttons, status text or picture.
    void OpenPreview() {
        MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        RunIdle();
    }

    // Found by the framework class behind the widget, as a scroll area alone need not be the
    // preview. Tests read nullptr as "no preview is open".
    QScrollArea* Area() const {
        for (QScrollArea* area : MainFrame()->GetMainWindow()->findChildren<QScrollArea*>()) {
            CWnd* pWnd = CWnd::FromHandle(area);
            if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CPreviewView)))
                return area;
        }
        return nullptr;
    }

    // A hidden bar counts as none, so nullptr means the user sees no preview toolbar, whether or
    // not its widget still exists.
    QToolBar* Bar() const {
        auto* bar = MainFrame()->GetMainWindow()->findChild<QToolBar*>("previewBar");
        return bar && bar->isVisible() ? bar : nullptr;
    }

    // Needs an open preview, since Bar() is used unchecked. The order is that of the toolbar, and
    // tests index into it: 3 is Two Page or One Page, 4 is Zoom In and 5 is Zoom Out.
    std::vector<Button> Buttons() const {
        std::vector<Button> buttons;
        for (QAction* action : Bar()->actions())
            buttons.push_back({action->iconText(), action->isEnabled()});
        return buttons;
    }

    // Clicks the enabled button that shows text.
    void Press(const QString& text) {
        for (QAction* action : Bar()->actions()) {
            if (action->iconText() == text && action->isEnabled()) {
                action->trigger();
                RunIdle();
                // Stop at once: Close and Print take the toolbar down, so no further action of it
                // may be touched after the trigger.
                return;
            }
        }
        ADD_FAILURE() << "no enabled button " << text.toStdString();
    }

    // Runs body in Quillo's form, then in QuilloMDI's with one document.
    void ForBothPrograms(const std::function<void()>& body) {
        // Quillo comes first because GoogleTest has already run SetUp for it. The second round
        // swaps in a fresh application by hand, and GoogleTest's own TearDown later pairs with
        // that second SetUp.
        for (bool mdi : {false, true}) {
            SCOPED_TRACE(mdi ? "MDI" : "SDI");
            if (mdi) {
                TearDown();
                SetUp();
            }
            Start(mdi);
            body();
        }
    }

    bool IsMdi() const { return MainFrame()->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)); }

    QString MessagePane() const { return StatusBar().GetPaneText(0).ToQString(); }

    // What the preview shows, its pages at their scale.
    QImage Picture() const { return Area()->widget()->grab().toImage(); }
};

// The page: the white box in the middle of the picture.
QRect PageIn(const QImage& picture) {
    // Starts as a null rectangle, which a union ignores, and grows to the bounding box of the pure
    // white pixels: white at (10, 20) and (29, 49) gives a box 20 wide and 30 high. Without any
    // white pixel the result stays empty, which callers check for.
    QRect page;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(255, 255, 255))
                page |= QRect(x, y, 1, 1);
    return page;
}

// Compared before and after opening, this shows whether the preview brought up a window of its
// own.
int VisibleTopLevelWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += w->isVisible();
    return count;
}

TEST_F(PreviewTest, ShowsInTheMainFrameWithItsToolbarUntilClosed) {
    ForBothPrograms([this] {
        QMainWindow* window = MainFrame()->GetMainWindow();
        // Kept to check that closing puts this same widget back in the centre, not a new one.
        QWidget* client = window->centralWidget();
        const int windows = VisibleTopLevelWindows();
        OpenPreview();
        ASSERT_NE(Area(), nullptr);
        ASSERT_NE(Bar(), nullptr);
        EXPECT_EQ(VisibleTopLevelWindows(), windows);
        EXPECT_TRUE(Area()->isVisible());
        EXPECT_EQ(Area()->geometry(), client->geometry());
        EXPECT_FALSE(ToolBar().IsWindowVisible());
        EXPECT_TRUE(StatusBar().IsWindowVisible());
        EXPECT_EQ(MessagePane(), "Page 1");
        // A single page has no neighbours, so both page buttons are off. The preview opens fitted,
        // the farthest zoom, so Zoom Out is off too.
        const std::vector<Button> onePage = {
            {"Print", true},   {"Next Page", false}, {"Prev Page", false}, {"Two Page", true},
            {"Zoom In", true}, {"Zoom Out", false},  {"Close", true}};
        EXPECT_EQ(Buttons(), onePage);
        // The view and its document are out of the route: the frame runs
        // the command it would otherwise have handed to the view.
        g_log.clear();
        MainFrame()->SendMessage(WM_COMMAND, ID_ROUTE_VIEW);
        EXPECT_EQ(g_log, std::vector<std::string>{"frame:40001"});

        Press("Close");
        EXPECT_EQ(Area(), nullptr);
        EXPECT_EQ(Bar(), nullptr);
        EXPECT_EQ(window->centralWidget(), client);
        EXPECT_TRUE(ToolBar().IsWindowVisible());
        EXPECT_EQ(MessagePane(), "Ready");
        // Cleared again so that the log holds just the command sent after closing, which must
        // reach the view once more.
        g_log.clear();
        MainFrame()->SendMessage(WM_COMMAND, ID_ROUTE_VIEW);
        EXPECT_EQ(g_log, std::vector<std::string>{"view:40001"});
    });
}

// Exit, or the last document closed under the preview, takes it down with
// no trace.
TEST_F(PreviewTest, GoesWithTheMainWindowAndWithItsDocument) {
    ForBothPrograms([this] {
        OpenPreview();
        ASSERT_NE(Area(), nullptr);
        if (IsMdi()) {
            // The document window closes beneath the preview, which stays up and still has a page
            // to show until Close is pressed.
            static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive()->SendMessage(WM_CLOSE);
            RunIdle();
            ASSERT_NE(Area(), nullptr);
            EXPECT_FALSE(PageIn(Picture()).isEmpty()) << "no page left to show";
            Press("Close");
            EXPECT_EQ(Area(), nullptr);
        }
        // In Quillo the preview is still open at this point, so the main window has to take it
        // down itself; in QuilloMDI it has already been closed.
        MainFrame()->SendMessage(WM_CLOSE);
        RunIdle();
        // With the main window gone, Area() and Bar() can no longer be called, as both go through
        // MainFrame().
        EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    });
}

TEST_F(PreviewTest, RendersThroughThePrintingVirtuals) {
    Start(false);
    OpenPreview();
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), "OnPreparePrinting");
    // Only presence is checked from here, not count or order, so painting a page more than once
    // does not fail the test.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnBeginPrinting"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnPrint"), g_log.end());
    // OnDraw is logged only for a printing device context.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnDraw"), g_log.end());
    // The print run stays open as long as the preview does; OnEndPrinting belongs to closing,
    // checked below.
    EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "OnEndPrinting"), g_log.end());
    QTest::keyClick(Area(), Qt::Key_Escape);
    // No idle run comes between, so the key press itself must have closed the preview.
    EXPECT_EQ(Area(), nullptr) << "Esc left the preview up";
    EXPECT_EQ(g_log.back(), "OnEndPrinting");
}

TEST_F(PreviewTest, NextAndPrevPageWalkTheViewsPages) {
    Start(false);
    // Set before opening, because the view's preparing virtuals run while the preview opens.
    ActiveView()->m_nMaxPage = 3;
    OpenPreview();
    // Looks a button up by its text; a text that no button shows counts as disabled.
    auto enabled = [this](const QString& text) {
        for (const Button& b : Buttons())
            if (b.text == text)
                return b.enabled;
        return false;
    };
    EXPECT_TRUE(enabled("Next Page"));
    EXPECT_FALSE(enabled("Prev Page"));
    Press("Next Page");
    EXPECT_EQ(MessagePane(), "Page 2");
    EXPECT_TRUE(enabled("Prev Page"));
    Press("Next Page");
    EXPECT_EQ(MessagePane(), "Page 3");
    EXPECT_FALSE(enabled("Next Page"));
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnPrepareDC:3"), g_log.end());
    // From page 3 this leads back to 2, so Two Page shows 2 and 3. The button then offers One Page
    // in the same place, Next Page is off because 3 is the last page, and One Page returns to the
    // left one, 2.
    Press("Prev Page");
    Press("Two Page");
    EXPECT_EQ(MessagePane(), "Pages 2-3");
    EXPECT_EQ(Buttons()[3], (Button{"One Page", true}));
    EXPECT_FALSE(enabled("Next Page"));
    Press("One Page");
    EXPECT_EQ(MessagePane(), "Page 2");
}

TEST_F(PreviewTest, ThePageIsFittedToTheWindowAndZoomsInTwoSteps) {
    Start(false);
    OpenPreview();
    const QSize room = Area()->viewport()->size();
    const QRect fitted = PageIn(Picture());
    ASSERT_FALSE(fitted.isEmpty());
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(fitted));
    // Fitted, the page fills the height or the width, margins aside.
    EXPECT_GT(
        std::max(double(fitted.height()) / room.height(), double(fitted.width()) / room.width()),
        0.9);
    // The paper's size in pixels at 600 per inch. Just the ratio of its sides matters here, so the
    // resolution cancels out: A4 would give 210 / 297, about 0.707.
    const QSizeF paper = m_app->GetPrinter()->pageLayout().fullRectPixels(600).size();
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), paper.width() / paper.height(), 0.01);

    // There are three zooms, fitted, middle and nearest, so two presses reach the end and two of
    // Zoom Out lead back.
    Press("Zoom In");
    const QRect middle = PageIn(Picture());
    EXPECT_GT(middle.width(), fitted.width());
    EXPECT_FALSE(Buttons()[3].enabled) << "two pages only when fitted";
    Press("Zoom In");
    const QRect nearest = PageIn(Picture());
    EXPECT_GT(nearest.width(), middle.width());
    EXPECT_GT(nearest.height(), room.height());
    EXPECT_TRUE(Area()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(Buttons()[4].enabled) << "Zoom In at the nearest zoom";
    Press("Zoom Out");
    Press("Zoom Out");
    // Exactly the first size again: going in and out must not let the scale drift.
    EXPECT_EQ(PageIn(Picture()).size(), fitted.size());
    EXPECT_FALSE(Buttons()[5].enabled) << "Zoom Out when fitted";
}

TEST_F(PreviewTest, PrintClosesThePreviewAndPrintsAfterTheDialog) {
    Start(false);
    OpenPreview();
    // Set up before the button is pressed, since the dialog runs inside that press and would
    // otherwise wait for an answer forever.
    AnswerModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    g_log.clear();
    Press("Print");
    EXPECT_EQ(Area(), nullptr);
    EXPECT_TRUE(ToolBar().IsWindowVisible());
    EXPECT_GT(QFileInfo(Path("out.pdf")).size(), 0);
    ASSERT_GE(g_log.size(), 2u);
    // The preview ends its own print run before the real one begins, so the view never has two
    // runs open at once.
    EXPECT_EQ(g_log[0], "OnEndPrinting");
    EXPECT_EQ(g_log[1], "OnPreparePrinting");
}

// Printer pixels map to a fraction of a screen pixel, yet a line and an
// ellipse outline drawn with the one-pixel pen show whole: the line as a
// row of pixels as long as it is at the scale, the outline on both sides of
// every row it spans.
TEST_F(PreviewTest, TheOnePixelPenDrawsAtEveryZoom) {
    Start(false);
    ActiveView()->m_draw = [](CDC* pDC) {
        // The view's ordinary window drawing is left alone; the shapes are meant for the printed
        // page.
        if (!pDC->IsPrinting())
            return;
        MoveToEx(pDC->m_hDC, 200, 200, nullptr);
        LineTo(pDC->m_hDC, 3200, 200);
        Ellipse(pDC->m_hDC, 200, 600, 1400, 1800);
    };
    OpenPreview();
    const QSizeF paper = m_app->GetPrinter()->pageLayout().fullRectPixels(600).size();
    for (const char* zoom : {"fitted", "middle", "nearest"}) {
        SCOPED_TRACE(zoom);
        const QImage picture = Picture();
        const QRect page = PageIn(picture);
        // Screen pixels per printer pixel. A page shown 496 wide for paper of 4960 gives 0.1: the
        // line is then 300 pixels long, and the outline is checked from 41 to 158 rows below it.
        const double scale = page.width() / paper.width();
        // The bounding box of the dark pixels on the page. The line is the topmost shape and
        // reaches farthest right, so the box's top is the line's row and its width the line's
        // length.
        const QRect ink = [&] {
            QRect box;
            for (int y = page.top(); y <= page.bottom(); ++y)
                for (int x = page.left(); x <= page.right(); ++x)
                    if (qGray(picture.pixel(x, y)) < 128)
                        box |= QRect(x, y, 1, 1);
            return box;
        }();
        ASSERT_FALSE(ink.isEmpty()) << "nothing drawn at scale " << scale;
        EXPECT_NEAR(ink.width(), 3000 * scale, 2);
        // The line's row: dark all along.
        const int lineRow = ink.top();
        int dark = 0;
        for (int x = ink.left(); x <= ink.right(); ++x)
            dark += qGray(picture.pixel(x, lineRow)) < 128;
        EXPECT_GE(dark, ink.width() - 1) << "row " << lineRow;
        // The outline's rows, between its top and bottom pixel.
        const int top = lineRow + int(std::lround(400 * scale)) + 1;
        // One row is left out at the top and a little more at the bottom, where the curve runs
        // nearly flat and rounding could move it out of a row.
        const int bottom = lineRow + int(std::lround(1600 * scale)) - 2;
        const int middleX = ink.left() + int(std::lround(600 * scale));
        for (int y = top; y <= bottom; ++y) {
            bool left = false, right = false;
            // Ends just past the ellipse's right edge, 1200 printer pixels from the left. A dark
            // pixel is wanted in both halves, so an outline broken on one side fails.
            for (int x = ink.left(); x <= ink.left() + int(1200 * scale) + 1; ++x)
                if (qGray(picture.pixel(x, y)) < 128)
                    (x < middleX ? left : right) = true;
            EXPECT_TRUE(left && right) << "outline missing in row " << y;
        }
        // At the nearest zoom the button is disabled, and Press would report that as a failure.
        if (std::string(zoom) != "nearest")
            Press("Zoom In");
    }
}

} // namespace
