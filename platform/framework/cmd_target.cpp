/*
 * Looks a command up in the message tables of an object's class and its bases, then calls the
 * member function found there with the arguments its signature tag calls for.
 */
#include "platform/framework/cmd_target.h"

#include "platform/framework/cmd_ui.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The lone end marker is what stops the inner loop of FindEntry, which has no count to go by.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, AfxSig_end, {}}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

namespace {

const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT nID, int nCode) {
    // Derived tables come first, so a class's entry hides a base's entry for the same command and
    // code.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nCode == nCode && e->nID <= nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

} // namespace

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const AFX_MSGMAP_ENTRY* entry = FindEntry(GetMessageMap(), nID, nCode);
    if (!entry)
        return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = entry->pfn;
        return TRUE;
    }
    switch (entry->nSig) {
    case AfxSig_cmd:
        (this->*entry->pfn.pfnCmd)();
        break;
    case AfxSig_cmdRange:
        (this->*entry->pfn.pfnCmdRange)(nID);
        break;
    case AfxSig_cmdEx:
        return (this->*entry->pfn.pfnCmdEx)(nID);
    case AfxSig_cmdUI: {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        pCmdUI->m_nID = nID;
        // Cleared before the call: a handler that leaves it alone has taken the item, and one that
        // calls ContinueRouting makes this return FALSE.
        pCmdUI->m_bContinueRouting = FALSE;
        (this->*entry->pfn.pfnCmdUI)(pCmdUI);
        return !pCmdUI->m_bContinueRouting;
    }
    case AfxSig_end:
        break;
    }
    return TRUE;
}
