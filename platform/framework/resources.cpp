/*
 * Holds the program's one registered resource set and finds entries in it by id, and builds dialog
 * controls for its templates. The AfxFind functions share one lookup, which gives null for an
 * unknown id or before AfxSetResources has run.
 */
#include "platform/framework/resources.h"

#include "platform/framework/standard_strings.h"
#include "platform/framework/window_styles.h"

#include <algorithm>

namespace {

// Borrowed, not copied; the pointers the lookups return point into this set.
const AfxResources* g_resources = nullptr;

// The first entry wins when an id occurs twice.
template <class T> const T* FindById(const std::vector<T>& table, UINT nID) {
    auto it = std::find_if(table.begin(), table.end(), [nID](const T& r) { return r.id == nID; });
    return it == table.end() ? nullptr : &*it;
}

// The member pointer selects the table, and its element type decides the result type.
template <class T> const T* FindResource(std::vector<T> AfxResources::*table, UINT nID) {
    return g_resources ? FindById(g_resources->*table, nID) : nullptr;
}

DialogControl Static(LPCTSTR text, UINT id, short x, short y, short cx, short cy, DWORD style) {
    return {"STATIC", text, id, x, y, cx, cy, style, 0};
}

// Adds WS_TABSTOP so that the Tab key reaches the button; Static adds no such style.
DialogControl Button(LPCTSTR text, UINT id, short x, short y, short cx, short cy, DWORD style) {
    return {"BUTTON", text, id, x, y, cx, cy, style | WS_TABSTOP, 0};
}

} // namespace

void AfxSetResources(const AfxResources* pResources) {
    g_resources = pResources;
}

const MenuResource* AfxFindMenu(UINT nID) {
    return FindResource(&AfxResources::menus, nID);
}

const AcceleratorResource* AfxFindAccelerators(UINT nID) {
    return FindResource(&AfxResources::accelerators, nID);
}

const ToolbarResource* AfxFindToolbar(UINT nID) {
    return FindResource(&AfxResources::toolbars, nID);
}

const DialogResource* AfxFindDialog(UINT nID) {
    return FindResource(&AfxResources::dialogs, nID);
}

const IconResource* AfxFindIcon(UINT nID) {
    return FindResource(&AfxResources::icons, nID);
}

// The program's table is searched first, so it can replace a framework string by using the same
// id. Framework strings are found even with no set registered.
LPCTSTR AfxFindString(UINT nID) {
    if (const StringResource* s = FindResource(&AfxResources::strings, nID))
        return s->text;
    return AfxFindStandardString(nID);
}

DialogControl LTEXT(LPCTSTR text, UINT id, short x, short y, short cx, short cy, DWORD style) {
    return Static(text, id, x, y, cx, cy, style | SS_LEFT);
}

DialogControl RTEXT(LPCTSTR text, UINT id, short x, short y, short cx, short cy, DWORD style) {
    return Static(text, id, x, y, cx, cy, style | SS_RIGHT);
}

// Static leaves icon at 0, so it is filled in afterwards.
DialogControl ICON(UINT icon, UINT id, short x, short y, short cx, short cy) {
    DialogControl c = Static("", id, x, y, cx, cy, SS_ICON);
    c.icon = icon;
    return c;
}

DialogControl DEFPUSHBUTTON(LPCTSTR text, UINT id, short x, short y, short cx, short cy,
                            DWORD style) {
    return Button(text, id, x, y, cx, cy, style | BS_DEFPUSHBUTTON);
}

// The style comes before the position here, unlike in the other builders, and is used as given: a
// control that needs WS_TABSTOP must pass it.
DialogControl CONTROL(LPCTSTR text, UINT id, LPCTSTR className, DWORD style, short x, short y,
                      short cx, short cy) {
    return {className, text, id, x, y, cx, cy, style, 0};
}
