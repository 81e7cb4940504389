// A print run the printer refuses to start says so with the document and
// the reason under the framework's first line.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/standard_ids.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>

namespace {

class PrintFailureTest : public FrameworkTest {};

TEST_F(PrintFailureTest, TheMessageNamesTheDocumentAndTheReason) {
    StartSdi();
    QPrinter* printer = m_app->GetPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    const QString output = Path("missing-folder/out.pdf");
    printer->setOutputFileName(output);
    QString shown;
    AnswerModal([&shown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(shown, "Failed to print document.\nUntitled: cannot write " + output +
                         ": No such file or directory");
    EXPECT_FALSE(QFileInfo::exists(output));
}

} // namespace
