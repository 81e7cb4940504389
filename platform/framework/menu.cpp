#include "platform/framework/menu.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>

namespace {

// Windows highlights a disabled item under the pointer or the arrow keys
// like any other, so its prompt shows; Qt skips it unless the style says
// otherwise. Highlighting does not enable it: a click still does nothing.
class MenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* FrameMenuStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(qApp);
    }
    return style;
}

// A menu item: SetText changes the item's text (the part after a tab
// shows as its keys); SetCheck shows a mark beside a checked item and
// nothing beside an unchecked one, as Windows does, where Qt would draw an
// empty box beside every checkable item.
class CMenuCmdUI : public CActionCmdUI {
public:
    void SetCheck(int nCheck) override {
        m_pAction->setCheckable(nCheck != 0);
        m_pAction->setChecked(nCheck != 0);
    }
    void SetText(LPCTSTR lpszText) override {
        const QString text = QString::fromUtf8(lpszText);
        if (m_pAction->text() != text)
            m_pAction->setText(text);
    }
};

// Runs the update handlers of the popup's items, in order. The recent-file
// update replaces its placeholder with the list's own items, which need
// no update of their own; it deletes the items of the last opening, so
// the walk skips what is gone since it began.
void UpdatePopup(QMenu* pMenu, CFrameWnd* pFrame) {
    QList<QPointer<QAction>> actions;
    for (QAction* pAction : pMenu->actions())
        actions.append(pAction);
    for (QAction* pAction : actions) {
        if (!pAction)
            continue;
        const UINT nID = AfxActionCommandId(pAction);
        if (nID == 0 || (nID > ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST))
            continue;
        CMenuCmdUI state;
        state.m_nID = nID;
        state.m_pMenu = pMenu;
        state.m_pAction = pAction;
        state.m_pOther = pFrame;
        state.DoUpdate(pFrame, TRUE);
    }
}

QMenu* BuildPopup(const MenuItem& popup, QWidget* parent, CFrameWnd* pFrame) {
    auto* pMenu = new QMenu(QString::fromUtf8(popup.text), parent);
    pMenu->setStyle(FrameMenuStyle());
    QPointer<QWidget> frame = pFrame->m_hWnd;
    auto target = [frame]() {
        return frame ? static_cast<CFrameWnd*>(CWnd::FromHandle(frame)) : nullptr;
    };
    QObject::connect(pMenu, &QMenu::aboutToShow, pMenu, [pMenu, target] {
        if (CFrameWnd* f = target())
            UpdatePopup(pMenu, f);
    });
    QObject::connect(pMenu, &QMenu::aboutToHide, pMenu, [target] {
        if (CFrameWnd* f = target())
            f->EndPrompt();
    });
    for (const MenuItem& item : popup.items) {
        if (item.flags & MF_SEPARATOR) {
            pMenu->addSeparator();
        } else if (item.flags & MF_POPUP) {
            pMenu->addMenu(BuildPopup(item, pMenu, pFrame));
        } else {
            QAction* pAction = AfxInsertMenuCommand(pMenu, nullptr, item.text, item.id, pFrame);
            pAction->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            if (item.flags & MF_CHECKED) {
                pAction->setCheckable(true);
                pAction->setChecked(true);
            }
        }
    }
    return pMenu;
}

} // namespace

UINT AfxActionCommandId(const QAction* pAction) {
    return pAction->isSeparator() || pAction->menu() ? 0 : pAction->data().toUInt();
}

QAction* AfxInsertMenuCommand(QMenu* pMenu, QAction* pBefore, LPCTSTR lpszText, UINT nID,
                              CFrameWnd* pFrame) {
    auto* pAction = new QAction(QString::fromUtf8(lpszText), pMenu);
    pAction->setData(nID);
    pMenu->insertAction(pBefore, pAction);
    QPointer<QWidget> frame = pFrame->m_hWnd;
    // Posted, as Windows posts a menu's command: it runs once the menu has closed.
    QObject::connect(pAction, &QAction::triggered, pAction, [frame, nID] {
        if (CWnd* f = frame ? CWnd::FromHandle(frame) : nullptr)
            f->PostMessage(WM_COMMAND, nID);
    });
    QObject::connect(pAction, &QAction::hovered, pAction, [frame, nID] {
        if (CWnd* f = frame ? CWnd::FromHandle(frame) : nullptr)
            static_cast<CFrameWnd*>(f)->ShowPrompt(nID);
    });
    return pAction;
}

std::vector<QMenu*> AfxBuildMenu(const MenuResource& menu, CFrameWnd* pFrame) {
    std::vector<QMenu*> popups;
    for (const MenuItem& popup : menu.popups)
        popups.push_back(BuildPopup(popup, pFrame->m_hWnd, pFrame));
    return popups;
}
