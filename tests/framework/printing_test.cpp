// Printing and preview run the view's printing virtuals; tests print to a
// PDF file.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/standard_ids.h"

#include <QDialog>
#include <QFileInfo>
#include <QPrinter>

namespace {

class PrintingTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        StartSdi();
        m_app->GetPrinter()->setOutputFormat(QPrinter::PdfFormat);
        m_app->GetPrinter()->setOutputFileName(Path("out.pdf"));
    }
};

const std::vector<std::string> kOnePage = {"OnPreparePrinting", "OnBeginPrinting", "OnPrepareDC:1",
                                           "OnPrint",           "OnDraw",          "OnPrepareDC:2",
                                           "OnEndPrinting"};

TEST_F(PrintingTest, PrintDirectPrintsOnePageWithoutADialog) {
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(g_log, kOnePage);
    EXPECT_TRUE(ActiveView()->m_bLastDrawPrinting);
    EXPECT_GT(QFileInfo(Path("out.pdf")).size(), 0);
}

TEST_F(PrintingTest, PrintAsksFirstAndCancelPrintsNothing) {
    AnswerModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(g_log, std::vector<std::string>{"OnPreparePrinting"});
    EXPECT_FALSE(QFileInfo::exists(Path("out.pdf")));
}

TEST_F(PrintingTest, PrintWithTheDialogAcceptedPrints) {
    AnswerModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(g_log, kOnePage);
}

TEST_F(PrintingTest, AViewWithAPageCountPrintsEachPage) {
    ActiveView()->m_nMaxPage = 3;
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const std::vector<std::string> threePages = {
        "OnPreparePrinting", "OnBeginPrinting", "OnPrepareDC:1",
        "OnPrint",           "OnDraw",          "OnPrepareDC:2",
        "OnPrint",           "OnDraw",          "OnPrepareDC:3",
        "OnPrint",           "OnDraw",          "OnEndPrinting"};
    EXPECT_EQ(g_log, threePages);
}

TEST_F(PrintingTest, PreviewRendersThroughThePrintingVirtuals) {
    AnswerModal([](QWidget* w) {
        // The preview has rendered its page by the time it is up.
        static_cast<QDialog*>(w)->reject();
    });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), "OnPreparePrinting");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnPrint"), g_log.end());
    EXPECT_EQ(g_log.back(), "OnEndPrinting");
    // OnDraw is logged only for a printing device context.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnDraw"), g_log.end());
}

TEST_F(PrintingTest, PrintSetupShowsTheApplicationsPrinterSettings) {
    bool shown = false;
    AnswerModal([&shown](QWidget* w) {
        shown = true;
        static_cast<QDialog*>(w)->reject();
    });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(g_log.empty());
}

} // namespace
