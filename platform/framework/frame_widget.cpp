#include "platform/framework/frame_widget.h"

#include "platform/framework/frame_wnd.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

std::vector<CString> LocalFiles(const QMimeData* data) {
    std::vector<CString> files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(CString::FromQString(url.toLocalFile()));
    }
    return files;
}

// The frame decides; the window is destroyed through DestroyWindow only.
void AskFrameToClose(QWidget* widget, QCloseEvent* event) {
    if (CWnd* pFrame = CWnd::FromHandle(widget)) {
        event->ignore();
        pFrame->SendMessage(WM_CLOSE);
    }
}

} // namespace

void FrameWindow::closeEvent(QCloseEvent* event) {
    AskFrameToClose(this, event);
}

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void FrameWindow::dropEvent(QDropEvent* event) {
    auto* pFrame = static_cast<CFrameWnd*>(CWnd::FromHandle(this));
    const std::vector<CString> files = LocalFiles(event->mimeData());
    if (!pFrame || files.empty())
        return;
    event->acceptProposedAction();
    pFrame->OnDropFiles(files);
}

void MdiChildWindow::closeEvent(QCloseEvent* event) {
    AskFrameToClose(this, event);
}
