/*
 * Builds the menu bar as nested data: five popups, each with a title and a list of items that pair
 * a text with the command id sent when the item is chosen. Each call returns a fresh list, so a
 * caller may change its own copy.
 */
#include "shell/resource_ids.h"
#include "shell/shared_resources.h"

#include "platform/framework/standard_ids.h"

// In each text the ampersand marks the letter that picks the item from the keyboard, and the part
// after the tab is the shortcut shown beside it: "&Save\tCtrl+S" reads Save with S underlined and
// Ctrl+S next to it. That part is only a label, so a changed shortcut needs its accelerator
// changed as well. Marked letters are unique within each popup, which is why Print Setup uses r
// where Print has P. The demo looks up the Edit popup by its title "&Edit".
std::vector<MenuItem> DocumentMenu() {
    return {
        POPUP("&File",
              {
                  MENUITEM("&New\tCtrl+N", ID_FILE_NEW),
                  MENUITEM("&Open...\tCtrl+O", ID_FILE_OPEN),
                  MENUITEM("&Save\tCtrl+S", ID_FILE_SAVE),
                  MENUITEM("Save &As...", ID_FILE_SAVE_AS),
                  MENUITEM_SEPARATOR(),
                  MENUITEM("&Print...\tCtrl+P", ID_FILE_PRINT),
                  MENUITEM("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                  MENUITEM("P&rint Setup...", ID_FILE_PRINT_SETUP),
                  MENUITEM_SEPARATOR(),
                  MENUITEM("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
                  MENUITEM_SEPARATOR(),
                  MENUITEM("E&xit", ID_APP_EXIT),
              }),
        POPUP("&Edit",
              {
                  MENUITEM("&Undo\tCtrl+Z", ID_EDIT_UNDO),
                  MENUITEM("&Redo\tCtrl+Y", ID_EDIT_REDO),
                  MENUITEM_SEPARATOR(),
                  MENUITEM("Open Long Transaction\tShift+T", ID_TXN_OPEN_LONG),
                  MENUITEM("Commit Transaction\tShift+X", ID_TXN_COMMIT),
                  MENUITEM("Cancel Transaction\tEscape", ID_TXN_CANCEL),
                  MENUITEM_SEPARATOR(),
                  MENUITEM("Cu&t\tCtrl+X", ID_EDIT_CUT),
                  MENUITEM("&Copy\tCtrl+C", ID_EDIT_COPY),
                  MENUITEM("&Paste\tCtrl+V", ID_EDIT_PASTE),
              }),
        POPUP("&Insert",
              {
                  MENUITEM("&Line\tShift+L", ID_INSERT_LINE),
                  MENUITEM("&Spine\tShift+S", ID_INSERT_SPLINE),
                  MENUITEM("&Rectangle\tShift+R", ID_INSERT_RECTANGLE),
                  MENUITEM("&Circle\tShift+C", ID_INSERT_CIRCLE),
                  MENUITEM("&Ellipse\tShift+E", ID_INSERT_ELLIPSE),
              }),
        POPUP("&View",
              {
                  MENUITEM("&Toolbar", ID_VIEW_TOOLBAR),
                  MENUITEM("&Status Bar", ID_VIEW_STATUS_BAR),
                  MENUITEM_SEPARATOR(),
                  MENUITEM("&Draw Objects", ID_VIEW_DRAW_OBJECTS, MF_CHECKED),
                  MENUITEM("&History", ID_VIEW_HISTORY),
              }),
        POPUP("&Help", {MENUITEM("&About Quillo...", ID_APP_ABOUT)}),
    };
}
