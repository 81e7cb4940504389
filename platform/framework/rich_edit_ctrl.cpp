/*
 * Measures the control's plain text in UTF-16 units, or gives 0 without a QTextEdit.
 */
#include "platform/framework/rich_edit_ctrl.h"

#include <QTextEdit>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

long CRichEditCtrl::GetTextLength() const {
    auto* edit = qobject_cast<QTextEdit*>(m_hWnd);
    return edit ? long(edit->toPlainText().size()) : 0;
}
