/*
 * Turns an accelerator table into Qt shortcuts on a frame's window. Each entry is translated to a
 * key sequence, entries without one are skipped, and a pressed shortcut sends the entry's command
 * to the frame as WM_COMMAND.
 */
#include "platform/framework/accelerators.h"

#include "platform/framework/frame_wnd.h"
#include "platform/framework/virtual_keys.h"

#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace {

// Letters, digits and F1 to F24 are unbroken runs in both numberings, so the offset from the start
// of the run maps them: 'C' is 'A' + 2 and gives Qt::Key_A + 2, which is Key_C. Any other key
// needs its own case; 0 means no match.
int QtKey(WORD vk) {
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_TAB:
        return Qt::Key_Tab;
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_PRIOR:
        return Qt::Key_PageUp;
    case VK_NEXT:
        return Qt::Key_PageDown;
    case VK_END:
        return Qt::Key_End;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    case VK_PAUSE:
        return Qt::Key_Pause;
    }
    return 0;
}

} // namespace

QKeySequence AfxAccelKeySequence(const ACCEL& accel) {
    // Character entries name the character itself, with no modifiers.
    if (!(accel.fVirt & FVIRTKEY))
        return QKeySequence(QString(QChar(accel.key)));
    const int key = QtKey(accel.key);
    if (key == 0)
        return {};
    int modifiers = 0;
    if (accel.fVirt & FSHIFT)
        modifiers |= Qt::SHIFT;
    if (accel.fVirt & FCONTROL)
        modifiers |= Qt::CTRL;
    if (accel.fVirt & FALT)
        modifiers |= Qt::ALT;
    // Qt's modifier bits lie above its key codes, so | joins the two without a clash: FCONTROL
    // with 'S' gives Ctrl+S.
    return QKeySequence(key | modifiers);
}

void AfxInstallAccelerators(const AcceleratorResource& table, CFrameWnd* pFrame) {
    // A QPointer turns null when the widget is destroyed, so the lambda can test it before looking
    // up the frame.
    QPointer<QWidget> frame = pFrame->m_hWnd;
    for (const ACCEL& accel : table.entries) {
        const QKeySequence keys = AfxAccelKeySequence(accel);
        if (keys.isEmpty())
            continue;
        // The window, as parent, deletes the shortcut.
        auto* shortcut = new QShortcut(keys, pFrame->m_hWnd);
        shortcut->setContext(Qt::WindowShortcut);
        const UINT nID = accel.cmd;
        // Sent at once, as a translated key is.
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [frame, nID] {
            if (CWnd* f = frame ? CWnd::FromHandle(frame) : nullptr)
                f->SendMessage(WM_COMMAND, nID);
        });
    }
}
