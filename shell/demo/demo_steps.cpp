#include "shell/demo/demo_steps.h"

#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPixmap>
#include <QPrinter>
#include <QTimer>

#include <cstdio>

namespace {

CFrameWnd* MainFrame() {
    return static_cast<CFrameWnd*>(AfxGetMainWnd());
}

void Command(UINT nID) {
    MainFrame()->SendMessage(WM_COMMAND, nID);
}

QString ActiveTitle() {
    CDocument* doc = MainFrame()->GetActiveFrame()->GetActiveDocument();
    return doc ? doc->GetTitle().ToQString() : QString("(none)");
}

void Report(const QString& line) {
    std::printf("%s\n", qPrintable(line));
}

QString Written(const QString& path) {
    const QFileInfo file(path);
    return file.exists() ? QString("wrote %1 (%2 bytes)").arg(path).arg(file.size())
                         : QString("nothing written to %1").arg(path);
}

// Save As asks for a name in its file dialog; the demo types it in.
void SaveAs(const QString& path) {
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The dialog may still be filling in its proposed name; answer once
        // the typed one has stuck.
        dialog->selectFile(path);
        if (dialog->selectedFiles().value(0) != path)
            return;
        answer.stop();
        static_cast<QDialog*>(dialog)->accept();
    });
    answer.start(10);
    Command(ID_FILE_SAVE_AS);
}

// Print Direct goes to the application's printer, here a PDF file.
void PrintToPdf(const QString& path) {
    QPrinter* printer = AfxGetApp()->GetPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    Command(ID_FILE_PRINT_DIRECT);
}

} // namespace

void RunDemoSteps(const QDir& out) {
    Report(QString("Started QuilloMDI offscreen: window \"%1\", document %2")
               .arg(MainFrame()->GetMainWindow()->windowTitle(), ActiveTitle()));
    for (int i = 0; i < 2; ++i) {
        Command(ID_FILE_NEW);
        Report(QString("File > New: document %1").arg(ActiveTitle()));
    }

    const QString drawing = out.filePath("drawing.qlo");
    SaveAs(drawing);
    Report(QString("File > Save As: %1, now %2").arg(Written(drawing), ActiveTitle()));

    const QString pdf = out.filePath("drawing.pdf");
    PrintToPdf(pdf);
    Report(QString("Print Direct: %1").arg(Written(pdf)));

    QMainWindow* window = MainFrame()->GetMainWindow();
    QApplication::processEvents();
    const QString png = out.filePath("QuilloMDI.png");
    const QPixmap picture = window->grab();
    picture.save(png);
    Report(QString("Main window %1x%2: %3")
               .arg(picture.width())
               .arg(picture.height())
               .arg(Written(png)));

    Report("File > Exit");
    Command(ID_APP_EXIT);
}
