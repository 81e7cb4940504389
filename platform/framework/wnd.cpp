/*
 * Ties window objects to Qt widgets through a map from widget to object, and routes commands to
 * them. Attach enters a widget, also for SubclassWindow; FromHandle and the parent and child
 * searches read the map, and ReleaseWidget or the widget's own destruction clears the entry.
 * Commands enter through SendMessage, at once or queued by PostMessage, and OnCommand asks for
 * their state before running them. The map and the current command id are shared by all windows
 * without a lock, so they belong to the GUI thread.
 */
#include "platform/framework/wnd.h"

#include "platform/framework/cmd_ui.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <unordered_map>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

std::unordered_map<HWND, CWnd*>& HandleMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

UINT g_currentCommand = 0;

} // namespace

UINT AfxGetCurrentCommandId() {
    return g_currentCommand;
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // A window object deleted with its window still up takes the window
    // down without the destroy notifications, which would reach a half
    // destroyed object.
    ReleaseWidget();
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    auto it = HandleMap().find(hWnd);
    return it == HandleMap().end() ? nullptr : it->second;
}

void CWnd::Attach(HWND hWnd, UINT nID) {
    m_hWnd = hWnd;
    m_nID = nID;
    m_bOwnsWidget = TRUE;
    HandleMap()[hWnd] = this;
    // GetDlgItem finds controls by this property, and SubclassWindow takes the id from it.
    hWnd->setProperty("afx_id", nID);
    // Qt may delete a child widget with its parent; the object then simply
    // has no window any more.
    m_pWatch = std::make_unique<QObject>();
    // The watch object is the connection's context: resetting it ends the connection, so the
    // lambda cannot run on a deleted window object. This path calls neither OnDestroy nor
    // PostNcDestroy.
    QObject::connect(hWnd, &QObject::destroyed, m_pWatch.get(), [this, hWnd] {
        HandleMap().erase(hWnd);
        m_hWnd = nullptr;
    });
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Keeps the pairing one to one: an object has at most one widget, and a widget at most one
    // object in the map.
    if (m_hWnd || !hWnd || FromHandle(hWnd))
        return FALSE;
    Attach(hWnd, hWnd->property("afx_id").toUInt());
    // Must follow Attach, which claims ownership; otherwise releasing the object would delete the
    // dialog's control.
    m_bOwnsWidget = FALSE;
    return TRUE;
}

void CWnd::ReleaseWidget() {
    HWND hWnd = m_hWnd;
    if (!hWnd)
        return;
    if (FromHandle(hWnd) == this)
        HandleMap().erase(hWnd);
    m_hWnd = nullptr;
    // Ends the watch before the widget is deleted, so its later destruction no longer reaches this
    // object.
    m_pWatch.reset();
    if (m_bOwnsWidget) {
        // Deleted once the current event is done: the command that closes a
        // window usually runs inside one of that window's own handlers.
        hWnd->hide();
        hWnd->deleteLater();
    }
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    // Children first, deepest first, as Windows destroys them.
    const QList<QWidget*> children = m_hWnd->findChildren<QWidget*>();
    // Widgets released in this loop are deleted later, so the pointers in the list stay valid. A
    // child that is already destroyed is no longer in the map and is passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (CWnd* pChild = FromHandle(*it))
            pChild->DestroyWindow();
    }
    // The handler still sees the window. PostNcDestroy comes last because it may delete this
    // object; no member may be touched after it.
    OnDestroy();
    ReleaseWidget();
    PostNcDestroy();
    return TRUE;
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_hWnd)
        return FALSE;
    // The result tells whether the window was visible before, not whether the call succeeded.
    const BOOL wasVisible = m_hWnd->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        m_hWnd->hide();
        break;
    case SW_SHOWMAXIMIZED:
        m_hWnd->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        m_hWnd->showMinimized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        m_hWnd->showNormal();
        break;
    default:
        m_hWnd->show();
        break;
    }
    return wasVisible;
}

void CWnd::UpdateWindow() {
    // Paints at once, where Invalidate only schedules a paint.
    if (m_hWnd && m_hWnd->isVisible())
        m_hWnd->repaint();
}

BOOL CWnd::IsWindowVisible() const {
    return m_hWnd && m_hWnd->isVisible();
}

CString CWnd::GetWindowText() const {
    if (!m_hWnd)
        return {};
    if (auto* label = qobject_cast<QLabel*>(m_hWnd))
        return CString::FromQString(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd))
        return CString::FromQString(button->text());
    if (auto* edit = qobject_cast<QTextEdit*>(m_hWnd))
        return CString::FromQString(edit->toPlainText());
    return CString::FromQString(m_hWnd->windowTitle());
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    *lpRect = m_hWnd ? CRect(0, 0, m_hWnd->width(), m_hWnd->height()) : CRect();
}

void CWnd::Invalidate(BOOL bErase) {
    m_bPaintRequested = TRUE;
    // A pending erase survives a later Invalidate(FALSE) until the next paint takes it.
    if (bErase)
        m_bErasePending = TRUE;
    if (m_hWnd)
        m_hWnd->update();
}

BOOL CWnd::TakeErase() {
    // After Invalidate(FALSE) alone this is FALSE; with no request at all it is TRUE. Both flags
    // are then cleared, so a second call in the same paint would answer TRUE.
    const BOOL erase = m_bErasePending || !m_bPaintRequested;
    m_bPaintRequested = m_bErasePending = FALSE;
    return erase;
}

void CWnd::SetFocus() {
    if (m_hWnd)
        m_hWnd->setFocus();
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (m_hWnd)
        m_hWnd->setAcceptDrops(bAccept);
}

CWnd* CWnd::GetParent() const {
    // Plain Qt widgets in between, which have no window object, are skipped.
    for (QWidget* w = m_hWnd ? m_hWnd->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (CWnd* pWnd = FromHandle(w))
            return pWnd;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* pWnd = GetParent(); pWnd; pWnd = pWnd->GetParent()) {
        if (CFrameWnd* pFrame = pWnd->AsFrameWnd())
            return pFrame;
    }
    return nullptr;
}

namespace {

// The window object of a control nobody has bound: one per control, living
// as long as the control, and not in the handle map, so that the control
// stays free for DDX_Control to bind.
class StandIn : public QObject {
public:
    // Setting the handle directly, without Attach, is what keeps this window out of the map. As a
    // child of the control, the object is deleted with it.
    explicit StandIn(QWidget* control) : QObject(control) { m_wnd.m_hWnd = control; }
    // The control is already being destroyed here; with the handle cleared, the CWnd destructor
    // leaves it alone.
    ~StandIn() override { m_wnd.m_hWnd = nullptr; }
    CWnd* Wnd() { return &m_wnd; }

private:
    CWnd m_wnd;
};

// An existing one is reused, so repeated calls for an unbound control give the same pointer.
CWnd* StandInFor(QWidget* control) {
    for (QObject* child : control->children()) {
        if (auto* standIn = dynamic_cast<StandIn*>(child))
            return standIn->Wnd();
    }
    return (new StandIn(control))->Wnd();
}

} // namespace

CWnd* CWnd::GetDlgItem(int nID) const {
    if (!m_hWnd)
        return nullptr;
    for (QWidget* w : m_hWnd->findChildren<QWidget*>()) {
        const QVariant id = w->property("afx_id");
        // Without the validity test, widgets that have no id would read as 0 and match a search
        // for control 0. The search covers nested widgets too, and the first match wins.
        if (id.isValid() && id.toInt() == nID) {
            CWnd* pWnd = FromHandle(w);
            return pWnd ? pWnd : StandInFor(w);
        }
    }
    return nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // A handler may send another command; the outer id is put back afterwards, so the first
        // handler reads its own id again.
        const UINT outer = g_currentCommand;
        g_currentCommand = LOWORD(wParam);
        const BOOL handled = OnCommand(wParam, lParam);
        g_currentCommand = outer;
        return handled;
    }
    if (message == WM_CLOSE)
        OnClose();
    return 0;
}

void CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    QPointer<QWidget> target = m_hWnd;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [target, message, wParam, lParam] {
            // The message is dropped if the widget has been deleted or released from its object by
            // the time it is delivered.
            if (CWnd* pWnd = target ? FromHandle(target) : nullptr)
                pWnd->SendMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    const UINT nID = LOWORD(wParam);
    CCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // A disabled command counts as handled, so the caller does not look for another taker.
    if (!state.m_bEnabled)
        return TRUE;
    return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

int CWnd::OnCreate(LPCREATESTRUCT) {
    return 0;
}
void CWnd::OnDestroy() {}
void CWnd::OnClose() {
    DestroyWindow();
}
void CWnd::OnPaint() {}
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnMouseMove(UINT, CPoint) {}
void CWnd::OnSize(UINT, int, int) {}
void CWnd::OnSetFocus() {}
