// CCmdTarget: an object that commands are routed to through its command table.
#pragma once

#include "platform/framework/message_map.h"
#include "platform/framework/object.h"

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    // Runs (CN_COMMAND) or updates (CN_UPDATE_COMMAND_UI, pExtra is the
    // CCmdUI*) command nID from this object's table; TRUE when an entry took
    // it. With pHandlerInfo, a command is only looked up, not run.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
