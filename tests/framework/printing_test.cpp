// Printing runs the view's printing virtuals; tests print to a PDF file.
// The preview's own tests are in preview_test.cpp.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/standard_ids.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

class PrintingTest : public FrameworkTest {
protected:
    // Each test starts with Quillo's first document open and output going to a PDF file. The tests
    // compare g_log without clearing it first, so nothing done here may add to it.
    void SetUp() override {
        FrameworkTest::SetUp();
        StartSdi();
        m_app->GetPrinter()->setOutputFormat(QPrinter::PdfFormat);
        m_app->GetPrinter()->setOutputFileName(Path("out.pdf"));
    }
};

// The log of a view that sets no page count. The run asks about page 2 through OnPrepareDC and
// ends there without an OnPrint, which is how it learns that page 1 was the last.
const std::vector<std::string> kOnePage = {"OnPreparePrinting", "OnBeginPrinting", "OnPrepareDC:1",
                                           "OnPrint",           "OnDraw",          "OnPrepareDC:2",
                                           "OnEndPrinting"};

// No answer to a dialog is set up, so one coming up here would block the test.
TEST_F(PrintingTest, PrintDirectPrintsOnePageWithoutADialog) {
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(g_log, kOnePage);
    EXPECT_TRUE(ActiveView()->m_bLastDrawPrinting);
    EXPECT_GT(QFileInfo(Path("out.pdf")).size(), 0);
}

TEST_F(PrintingTest, PrintAsksFirstAndCancelPrintsNothing) {
    AnswerModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // The view is asked to prepare, then Cancel ends the run. As OnBeginPrinting never ran, no
    // OnEndPrinting follows either.
    EXPECT_EQ(g_log, std::vector<std::string>{"OnPreparePrinting"});
    EXPECT_FALSE(QFileInfo::exists(Path("out.pdf")));
}

TEST_F(PrintingTest, PrintWithTheDialogAcceptedPrints) {
    AnswerModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(g_log, kOnePage);
}

TEST_F(PrintingTest, AViewWithAPageCountPrintsEachPage) {
    // With a last page given, the run stops at it by itself: the expected log has no
    // OnPrepareDC:4, unlike the extra call for page 2 in kOnePage.
    ActiveView()->m_nMaxPage = 3;
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const std::vector<std::string> threePages = {
        "OnPreparePrinting", "OnBeginPrinting", "OnPrepareDC:1",
        "OnPrint",           "OnDraw",          "OnPrepareDC:2",
        "OnPrint",           "OnDraw",          "OnPrepareDC:3",
        "OnPrint",           "OnDraw",          "OnEndPrinting"};
    EXPECT_EQ(g_log, threePages);
}

TEST_F(PrintingTest, PrintSetupShowsTheApplicationsPrinterSettings) {
    // Tells a dialog that was shown and cancelled from a command that did nothing; the log would
    // be empty in both cases.
    bool shown = false;
    AnswerModal([&shown](QWidget* w) {
        shown = true;
        static_cast<QDialog*>(w)->reject();
    });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(g_log.empty());
}

// The page size of each page of a PDF file, in points.
std::vector<QSizeF> PdfPageSizes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Matches page boxes that start at the origin: "/MediaBox [0 0 595 842]" yields 595 by 842.
    // Latin-1 turns each byte into one character, so binary data elsewhere in the file does not
    // upset the search.
    static const QRegularExpression box(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
    std::vector<QSizeF> sizes;
    for (const auto& m : box.globalMatch(QString::fromLatin1(file.readAll())))
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    return sizes;
}

// Print Setup's own controls, found by what they show.
struct PrintSetupControls {
    QComboBox* printer;
    QComboBox* paper;
    QRadioButton* portrait;
    QRadioButton* landscape;
    // A null pointer stands for a control that was not found, so this must hold before any of them
    // is used.
    bool complete() const { return printer && paper && portrait && landscape; }
};

PrintSetupControls ControlsOf(QWidget* dialog) {
    PrintSetupControls controls{dialog->findChild<QComboBox*>("printer"),
                                dialog->findChild<QComboBox*>("paperSize"), nullptr, nullptr};
    for (QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
        // The mnemonic mark is dropped first, so the label matches whichever letter carries it.
        const QString text = button->text().remove('&');
        if (text == "Portrait")
            controls.portrait = button;
        else if (text == "Landscape")
            controls.landscape = button;
    }
    return controls;
}

// Print Setup chooses the printer and its paper; the next Print uses them,
// and Cancel changes nothing.
TEST_F(PrintingTest, PrintSetupChoosesThePaperTheNextPrintUses) {
    QStringList warnings;
    // A message handler is a plain function pointer, so its lambda cannot capture; it reaches the
    // local list through this static pointer.
    static QStringList* s_warnings = nullptr;
    s_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { *s_warnings << text; });
    struct SetupCase {
        bool toA5Landscape; // else A4 portrait
        bool accept;
        QSizeF page; // the page the next Print writes, in points
    };
    // A4 is 210 by 297 mm and A5 on its side 210 by 148 mm, at 72 points to the inch. Both are 595
    // wide, so the height tells them apart.
    const QSizeF a4(595, 842), a5Landscape(595, 420);
    // The order matters, as each round starts from the settings the last one left. A5 landscape is
    // accepted, then A4 is chosen but cancelled, so A5 must still print; at last A4 is accepted.
    for (const SetupCase& c : {SetupCase{true, true, a5Landscape},
                               SetupCase{false, false, a5Landscape}, SetupCase{false, true, a4}}) {
        SCOPED_TRACE(testing::Message() << c.toA5Landscape << c.accept);
        QStringList offered;
        AnswerModal([&](QWidget* w) {
            const PrintSetupControls controls = ControlsOf(w);
            if (!controls.complete()) {
                ADD_FAILURE() << "no printer, paper size and orientation to choose";
                // The dialog has to be closed even on failure, or the menu command below would
                // never return.
                static_cast<QDialog*>(w)->reject();
                return;
            }
            for (int i = 0; i < controls.printer->count(); ++i)
                offered << controls.printer->itemText(i);
            // The clicks and keys that follow are real input events, so the window has to be on
            // screen first.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            const bool toA5 = c.toA5Landscape;
            controls.paper->setCurrentIndex(controls.paper->findText(toA5 ? "A5" : "A4"));
            // On the button's circle: the rest of its row does not take clicks.
            QRadioButton* orientation = toA5 ? controls.landscape : controls.portrait;
            QTest::mouseClick(orientation, Qt::LeftButton, {},
                              QPoint(6, orientation->height() / 2));
            if (c.accept)
                QTest::keyClick(w, Qt::Key_Return);
            else
                QTest::keyClick(w, Qt::Key_Escape);
        });
        MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
        // There may be no printers installed, in which case this loop checks nothing; the PDF
        // entry is therefore checked on its own.
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            EXPECT_TRUE(offered.contains(name)) << name.toStdString();
        EXPECT_TRUE(offered.contains("Print to File (PDF)")) << offered.join("|").toStdString();

        // Without this, a print that wrote nothing could pass on the file left by the round
        // before.
        QFile::remove(Path("out.pdf"));
        AnswerModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        const std::vector<QSizeF> pages = PdfPageSizes(Path("out.pdf"));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].width(), c.page.width(), 1);
        EXPECT_NEAR(pages[0].height(), c.page.height(), 1);
    }
    qInstallMessageHandler(previous);
    // Correct page sizes are not enough: a Qt message that mentions a printer during any round
    // fails the test as well.
    EXPECT_TRUE(warnings.filter("printer", Qt::CaseInsensitive).isEmpty())
        << warnings.join("\n").toStdString();
}

} // namespace
