// A program's resources as C++ tables: menus, accelerators, toolbars, string
// table, dialog templates and icons. The program registers its set once at
// start with AfxSetResources; the framework looks resources up by id.
#pragma once

#include "platform/framework/types.h"

#include <vector>

// Menus: a menu is a list of popups; popups nest.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;

struct MenuItem {
    LPCTSTR text; // "&Open...\tCtrl+O": the part after the tab shows the keys
    UINT id;
    UINT flags;
    std::vector<MenuItem> items; // a popup's own items
};

inline MenuItem MENUITEM(LPCTSTR text, UINT id, UINT flags = MF_STRING) {
    return {text, id, flags, {}};
}
inline MenuItem MENUITEM_SEPARATOR() {
    return {"", 0, MF_SEPARATOR, {}};
}
inline MenuItem POPUP(LPCTSTR text, std::vector<MenuItem> items) {
    return {text, 0, MF_POPUP, std::move(items)};
}

struct MenuResource {
    UINT id;
    std::vector<MenuItem> popups;
};

// Accelerators: a virtual key with Shift/Ctrl/Alt.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct AcceleratorResource {
    UINT id;
    std::vector<ACCEL> entries;
};

// Toolbars: buttons in order, id 0 (ID_SEPARATOR) for a separator; each
// button names its picture file (a Qt resource path such as ":/tb/new.png").
struct ToolbarButton {
    UINT id;
    LPCTSTR image;
};

struct ToolbarResource {
    UINT id;
    int buttonWidth;
    int buttonHeight;
    std::vector<ToolbarButton> buttons;
};

// String table entries; a command's prompt is "status-bar text\ntooltip".
struct StringResource {
    UINT id;
    LPCTSTR text;
};

struct IconResource {
    UINT id;
    LPCTSTR image;
};

// Dialog templates, in dialog units of the template's font.
struct DialogControl {
    LPCTSTR className; // "STATIC", "BUTTON" or "RICHEDIT"
    LPCTSTR text;
    UINT id;
    short x, y, cx, cy;
    DWORD style;
    UINT icon; // SS_ICON statics: the icon resource shown
};

inline constexpr UINT IDC_STATIC = UINT(-1);

DialogControl LTEXT(LPCTSTR text, UINT id, short x, short y, short cx, short cy, DWORD style = 0);
DialogControl RTEXT(LPCTSTR text, UINT id, short x, short y, short cx, short cy, DWORD style = 0);
DialogControl ICON(UINT icon, UINT id, short x, short y, short cx = 0, short cy = 0);
DialogControl DEFPUSHBUTTON(LPCTSTR text, UINT id, short x, short y, short cx, short cy,
                            DWORD style = 0);
DialogControl CONTROL(LPCTSTR text, UINT id, LPCTSTR className, DWORD style, short x, short y,
                      short cx, short cy);

struct DialogResource {
    UINT id;
    LPCTSTR caption;
    short x, y, cx, cy;
    DWORD style;
    LPCTSTR fontName;
    int fontSize;
    std::vector<DialogControl> controls;
};

struct AfxResources {
    std::vector<MenuResource> menus;
    std::vector<AcceleratorResource> accelerators;
    std::vector<ToolbarResource> toolbars;
    std::vector<StringResource> strings;
    std::vector<DialogResource> dialogs;
    std::vector<IconResource> icons;
};

// The set must outlive every use; a program passes a static table.
void AfxSetResources(const AfxResources* pResources);

const MenuResource* AfxFindMenu(UINT nID);
const AcceleratorResource* AfxFindAccelerators(UINT nID);
const ToolbarResource* AfxFindToolbar(UINT nID);
const DialogResource* AfxFindDialog(UINT nID);
const IconResource* AfxFindIcon(UINT nID);
// The program's string nID, else the framework's own; null when neither has it.
LPCTSTR AfxFindString(UINT nID);
