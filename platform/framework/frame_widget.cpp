#include "platform/framework/frame_widget.h"

#include "platform/framework/frame_wnd.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

namespace {

std::vector<CString> LocalFiles(const QMimeData* data) {
    std::vector<CString> files;
    for (const QUrl& url : data->urls()) {
        // The path's bytes as the source encoded them: a name that is not
        // UTF-8 survives only that way.
        if (url.isLocalFile())
            files.push_back(
                CString(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                            .toStdString()));
    }
    return files;
}

// Dropped files are opened, never taken: the source must keep its file, so
// the drop is a copy whatever action the source proposes.
bool AcceptAsCopy(QDropEvent* event) {
    if (LocalFiles(event->mimeData()).empty() || !(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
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
    AcceptAsCopy(event);
}

void FrameWindow::dragMoveEvent(QDragMoveEvent* event) {
    AcceptAsCopy(event);
}

void FrameWindow::dropEvent(QDropEvent* event) {
    auto* pFrame = static_cast<CFrameWnd*>(CWnd::FromHandle(this));
    if (pFrame && AcceptAsCopy(event))
        pFrame->OnDropFiles(LocalFiles(event->mimeData()));
}

// Each child's system menu would claim Ctrl+F4 for itself, and with two
// children open the key would be nobody's; the MDI frame takes it for the
// active child, and the menu only names it.
MdiChildWindow::MdiChildWindow() {
    for (QAction* action : systemMenu()->actions()) {
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))) {
            action->setShortcuts({});
            action->setText(action->text() + "\tCtrl+F4");
        }
    }
}

void MdiChildWindow::closeEvent(QCloseEvent* event) {
    AskFrameToClose(this, event);
}
