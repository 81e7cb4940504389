#include "platform/framework/rich_edit_ctrl.h"

#include <QTextEdit>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) {
    auto* edit = qobject_cast<QTextEdit*>(m_hWnd);
    if (!edit)
        return FALSE;
    edit->setReadOnly(bReadOnly);
    return TRUE;
}

long CRichEditCtrl::GetTextLength() const {
    auto* edit = qobject_cast<QTextEdit*>(m_hWnd);
    return edit ? long(edit->toPlainText().size()) : 0;
}
