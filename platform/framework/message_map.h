// Per-class command tables: each class lists the command ids (single ids and
// id ranges) it handles or updates, and chains to its base class's table.
#pragma once

#include "platform/framework/types.h"

// Forward declarations are enough for the member-pointer types, but the casts in the templates
// below need the full handler class, derived from CCmdTarget, wherever a map is written.
class CCmdTarget;
class CCmdUI;

// Notification codes of OnCmdMsg.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// AfxSig_cmdEx handlers return FALSE to pass the command on along the route.
enum AfxSig { AfxSig_end, AfxSig_cmd, AfxSig_cmdRange, AfxSig_cmdEx, AfxSig_cmdUI };

// A handler of one of the table's signatures; nSig names the member in use.
union AFX_PMSG {
    // Handlers of different classes are stored as members of CCmdTarget, so that all tables share
    // one entry type. A call through one is valid only on an object that really has the handler's
    // class.
    void (CCmdTarget::*pfnCmd)();
    void (CCmdTarget::*pfnCmdRange)(UINT);
    BOOL (CCmdTarget::*pfnCmdEx)(UINT);
    void (CCmdTarget::*pfnCmdUI)(CCmdUI*);
};

// One line of a table. nID to nLastID is an inclusive range; a single id is stored as both ends.
struct AFX_MSGMAP_ENTRY {
    int nCode; // CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID;
    UINT nLastID;
    // Must agree with the member set in pfn: calling through another one is undefined behaviour.
    // The ON_ macros set the two together.
    AfxSig nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    // A function rather than a pointer to the base's table: the base's table is then built when
    // first asked for, whatever order the source files are initialized in.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The macros name T explicitly, so a handler inherited from a base class converts to T's member
// type, and one with the wrong parameters or result fails to compile.
template <class T> AFX_PMSG AfxCmdFn(void (T::*pfn)()) {
    return {.pfnCmd = static_cast<void (CCmdTarget::*)()>(pfn)};
}
template <class T> AFX_PMSG AfxCmdRangeFn(void (T::*pfn)(UINT)) {
    return {.pfnCmdRange = static_cast<void (CCmdTarget::*)(UINT)>(pfn)};
}
template <class T> AFX_PMSG AfxCmdExFn(BOOL (T::*pfn)(UINT)) {
    return {.pfnCmdEx = static_cast<BOOL (CCmdTarget::*)(UINT)>(pfn)};
}
template <class T> AFX_PMSG AfxCmdUIFn(void (T::*pfn)(CCmdUI*)) {
    return {.pfnCmdUI = static_cast<void (CCmdTarget::*)(CCmdUI*)>(pfn)};
}

// GetThisMessageMap is static, so a derived class's map can refer to it without an object; the
// virtual GetMessageMap starts from the object's own class. The macro ends in public, so members
// declared after it are public unless marked otherwise.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;                                              \
                                                                                                   \
public:

// The class names are there for the entries; a map without any leaves them unused.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass [[maybe_unused]] = baseClass;                                           \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the AfxSig_end entry that marks the table's end, since its length is stored nowhere, then
// closes the array and the function opened by BEGIN_MESSAGE_MAP. The tables are static locals, so
// the returned pointer stays valid.
#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, AfxSig_end, {}                                                                    \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// The entry brings its own comma, so the lines of a map have none. ON_COMMAND(ID_FILE_PRINT, ...)
// stores ID_FILE_PRINT as both nID and nLastID.
#define ON_COMMAND(id, memberFxn)                                                                  \
    {CN_COMMAND, UINT(id), UINT(id), AfxSig_cmd, AfxCmdFn<ThisClass>(memberFxn)},

// The handler is given the id, to tell which command of the range was chosen.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    {CN_COMMAND, UINT(id), UINT(idLast), AfxSig_cmdRange, AfxCmdRangeFn<ThisClass>(memberFxn)},

#define ON_COMMAND_EX(id, memberFxn)                                                               \
    {CN_COMMAND, UINT(id), UINT(id), AfxSig_cmdEx, AfxCmdExFn<ThisClass>(memberFxn)},

// Shares AfxSig_cmdEx with the single form, as the handler takes the id in both; only nLastID
// differs.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                 \
    {CN_COMMAND, UINT(id), UINT(idLast), AfxSig_cmdEx, AfxCmdExFn<ThisClass>(memberFxn)},

// Differs from a command entry in nCode, so one id can have both a command handler and an update
// handler in the same map.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    {CN_UPDATE_COMMAND_UI, UINT(id), UINT(id), AfxSig_cmdUI, AfxCmdUIFn<ThisClass>(memberFxn)},

// One handler updates the whole range, and learns from its CCmdUI which item is meant.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    {CN_UPDATE_COMMAND_UI, UINT(id), UINT(idLast), AfxSig_cmdUI, AfxCmdUIFn<ThisClass>(memberFxn)},

// Window messages take no entries: they reach the virtual handlers of CWnd
// (OnCreate, OnLButtonDown, ...) directly.

#define afx_msg
