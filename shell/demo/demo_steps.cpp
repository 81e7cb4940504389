/*
 * Drives the running program through one drawing session by sending menu commands to the main
 * frame, and prints what each step left behind. RunDemoSteps holds the order: shapes are inserted
 * and committed in a long transaction, then pictured, printed, previewed and saved, with Exit
 * last. The steps lean on each other's state: insertion needs the transaction opened just before
 * it, and the undo is followed by a redo that puts the shapes back for the outputs.
 */
#include "shell/demo/demo_steps.h"

#include "drawing/doc_command_ids.h"
#include "drawing/quillo_doc.h"
#include "platform/framework/app.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"
#include "shell/demo/demo_drawing.h"
#include "shell/demo/demo_probe.h"
#include "driver/modal_answer.h"
#include "driver/program_driver.h"
#include "view/quillo_view.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPixmap>
#include <QPrinter>

#include <cstdio>

namespace {

// SendMessage returns only after the command's handler has finished, so the next step already sees
// its effect.
void Command(UINT nID) {
    MainFrame()->SendMessage(WM_COMMAND, nID);
}

QString ActiveTitle() {
    CDocument* doc = MainFrame()->GetActiveFrame()->GetActiveDocument();
    return doc ? doc->GetTitle().ToQString() : QString("(none)");
}

void Report(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe or a file is otherwise held back until the buffer fills.
    std::fflush(stdout);
}

void ReportStep(const QString& step) {
    Report(QString("%1: %2").arg(step, StateLine()));
}

QString Written(const QString& path) {
    const QFileInfo file(path);
    return file.exists() ? QString("wrote %1 (%2 bytes)").arg(path).arg(file.size())
                         : QString("nothing written to %1").arg(path);
}

void SavePicture(const QString& what, QWidget* widget, const QString& path) {
    const QPixmap picture = widget->grab();
    picture.save(path);
    Report(QString("%1 %2x%3: %4")
               .arg(what)
               .arg(picture.width())
               .arg(picture.height())
               .arg(Written(path)));
}

// Save As asks for a name in its file dialog; the demo enters it.
void SaveAs(const QString& path) {
    // Set up before the command is sent, because the modal dialog runs inside that call and
    // nothing after it executes until the dialog closes.
    ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            // A modal box other than the file dialog is turned down, so that it does not keep the
            // run waiting.
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        // The name field ignores a selection while it has the focus.
        if (QWidget* focus = dialog->focusWidget())
            focus->clearFocus();
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    Command(ID_FILE_SAVE_AS);
}

// Print Direct goes to the application's printer, here a PDF file.
void PrintToPdf(const QString& path) {
    QPrinter* printer = AfxGetApp()->GetPrinter();
    // These settings go on the application's own printer and must be in place before the command
    // prints with it.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    Command(ID_FILE_PRINT_DIRECT);
}

// The preview shows in the main window, over the documents, until closed.
void PreviewToPng(const QString& path) {
    Command(ID_FILE_PRINT_PREVIEW);
    WaitIdle();
    SavePicture("Print Preview", MainFrame()->GetMainWindow(), path);
    // Closed here because the main window is pictured again at the end, then with the document
    // showing.
    Command(AFX_ID_PREVIEW_CLOSE);
}

void DrawInALongTransaction() {
    Command(ID_TXN_OPEN_LONG);
    ReportStep("Edit > Open Long Transaction");
    const int inserted = InsertDemoShapes(*ActiveDoc()->Session());
    // The shapes went in through the session and not by a mouse gesture, so the view is asked to
    // repaint.
    ActiveView()->Invalidate(TRUE);
    ReportStep(QString("Inserted %1 shapes, two of each kind").arg(inserted));
    Command(ID_TXN_COMMIT);
    ReportStep("Edit > Commit Transaction");
    Command(ID_EDIT_UNDO);
    ReportStep("Edit > Undo");
    Command(ID_EDIT_REDO);
    ReportStep("Edit > Redo");
}

} // namespace

void RunDemoSteps(const QDir& out) {
    Report(QString("Started QuilloMDI offscreen: window \"%1\", document %2")
               .arg(MainWindow()->windowTitle(), ActiveTitle()));
    ReportStep("New drawing");
    DrawInALongTransaction();

    SavePicture("View", ActiveView()->m_hWnd, out.filePath("view.png"));
    const QString pdf = out.filePath("drawing.pdf");
    PrintToPdf(pdf);
    Report(QString("File > Print Direct: %1").arg(Written(pdf)));
    PreviewToPng(out.filePath("preview.png"));

    const QString drawing = out.filePath("drawing.qlo");
    SaveAs(drawing);
    Report(QString("File > Save As: %1, now %2").arg(Written(drawing), ActiveTitle()));
    WaitIdle();
    SavePicture("Main window", MainWindow(), out.filePath("QuilloMDI.png"));

    Report("File > Exit");
    Command(ID_APP_EXIT);
}
