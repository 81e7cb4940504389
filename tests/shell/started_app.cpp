/*
 * Starts the program once per test process and keeps what its start-up left, so that a test can
 * check it even after the drawing has changed. StartApp runs StartProgram and, on success, copies
 * the state into one shared record that StartUpSeen hands out; until then the record is zero and
 * empty. OpenDocuments and RecentFiles read the running program anew at each call.
 */
#include "tests/shell/started_app.h"

#include "drawing/quillo_doc.h"
#include "platform/framework/mdi.h"
#include "platform/framework/profile.h"
#include "tests/drawing/doc_drawing.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

namespace {

StartUpState g_startUp{};

void RecordStartUp() {
    const auto documents = OpenDocuments();
    g_startUp.documents = documents.size();
    g_startUp.windowTitle = MainWindow()->windowTitle();
    if (auto* doc = documents.empty() ? nullptr : dynamic_cast<CQuilloDoc*>(documents.front())) {
        g_startUp.documentTitle = doc->GetTitle().ToQString();
        g_startUp.store = StoreOf(doc);
        g_startUp.emptyDrawing =
            RootOf(doc) && RootOf(doc)->points.empty() && RootOf(doc)->shapes.empty();
        g_startUp.undoNumber = TxnUndoNumber(StoreOf(doc));
    }
}

} // namespace

BOOL StartApp() {
    // The static's initializer runs once, so later calls return the first result, a failure
    // included.
    static const BOOL started = [] {
        const BOOL ok = StartProgram();
        if (ok)
            RecordStartUp();
        return ok;
    }();
    return started;
}

const StartUpState& StartUpSeen() {
    return g_startUp;
}

std::vector<CDocument*> OpenDocuments() {
    // Without an MDI frame the main frame has at most one document.
    auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(MainFrame());
    if (!mdiFrame) {
        CDocument* document = MainFrame()->GetActiveDocument();
        return document ? std::vector<CDocument*>{document} : std::vector<CDocument*>{};
    }
    std::vector<CDocument*> documents;
    for (QMdiSubWindow* child : mdiFrame->GetMdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(child)))
            documents.push_back(frame->GetActiveDocument());
    return documents;
}

QStringList RecentFiles() {
    auto profile = AfxOpenProfile();
    QStringList files;
    // Entries count from 1, and empty ones are skipped.
    for (int i = 1; i <= 16; ++i) {
        const QString file = profile->value(QString("Recent File List/File%1").arg(i)).toString();
        if (!file.isEmpty())
            files << file;
    }
    return files;
}
