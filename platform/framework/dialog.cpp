/*
 * Runs a modal dialog from a template. DoModal builds the Qt window, attaches it to the CDialog,
 * connects the controls, lets OnInitDialog fill them and then waits in exec. Enter, Esc, the close
 * button and button clicks are sent to the CDialog as WM_COMMAND. OnOK and OnCancel answer with
 * EndDialog, which stores the result and ends exec; DoModal then destroys the window and returns
 * that result.
 */
#include "platform/framework/dialog.h"

#include "platform/framework/app.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/standard_ids.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// The dialog's keys and its close button become commands of the dialog
// object, which decides whether the dialog ends.
class DialogWindow : public QDialog {
public:
    using QDialog::QDialog;

    // QDialog calls this for the close button. The base version is not called, so the dialog stays
    // open until a handler calls EndDialog, which goes through done instead.
    void reject() override { Command(IDCANCEL); }

    void Command(UINT nID) {
        if (CWnd* pWnd = CWnd::FromHandle(this))
            pWnd->SendMessage(WM_COMMAND, nID);
    }

    // Enter: the focused push button, else the default one, else IDOK.
    void Enter() {
        // The click raises the signal DoModal connected, so the button's own id is sent.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
            return;
        }
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault()) {
                Command(button->property("afx_id").toUInt());
                return;
            }
        }
        Command(IDOK);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Enter();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            Command(IDCANCEL);
            return;
        }
        QDialog::keyPressEvent(event);
    }

    // The dialog takes Esc from its controls, and Enter from an edit
    // control without ES_WANTRETURN.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // DoModal installs this filter on the text edits, which would otherwise take Enter as a
        // new line. Returning true keeps the key from the edit.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                Command(IDCANCEL);
                return true;
            }
            const bool wantReturn = watched->property("afx_style").toUInt() & ES_WANTRETURN;
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !wantReturn) {
                Enter();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
};

} // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Data exchange runs again with every UpdateData, so a control that is already bound is left
    // alone.
    if (!rControl.m_hWnd)
        rControl.SubclassWindow(AfxFindControl(pDX->m_pDlgWnd->m_hWnd, UINT(nIDC)));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    const DialogResource* res = AfxFindDialog(m_nIDTemplate);
    if (!res)
        return -1;
    CWnd* pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    auto* dialog = new DialogWindow(pParent ? pParent->m_hWnd : nullptr);
    Attach(dialog, m_nIDTemplate);
    if (!AfxBuildDialog(*res, dialog)) {
        DestroyWindow();
        return -1;
    }
    for (QTextEdit* edit : dialog->findChildren<QTextEdit*>())
        edit->installEventFilter(dialog);
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        const UINT nID = button->property("afx_id").toUInt();
        QObject::connect(button, &QPushButton::clicked, dialog,
                         [dialog, nID] { dialog->Command(nID); });
    }
    // Reset for each run, so that a dialog object shown twice does not start with the state of its
    // last ending.
    m_nModalResult = -1;
    m_bEnded = FALSE;
    OnInitDialog();
    // OnInitDialog may already have called EndDialog; exec would show the dialog all the same and
    // wait for a second ending.
    if (!m_bEnded)
        dialog->exec();
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    // DoModal reads these two members, not the value exec returns, so they are set even when no
    // window is attached.
    m_bEnded = TRUE;
    if (auto* dialog = qobject_cast<QDialog*>(m_hWnd))
        dialog->done(nResult);
}

// The flag gives the direction: FALSE fills the controls, as OnInitDialog does, and TRUE reads
// them back, as OnOK does.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx{bSaveAndValidate, this};
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
