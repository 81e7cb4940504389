/*
 * Builds the resource tables that Main hands to the framework before start-up. Small functions
 * each describe one menu, dialog or string table, and Resources gathers them with the shared ones.
 * The ids join the tables to the rest of the program: the document template finds its menu,
 * strings and icon under IDR_QUILLOTYPE, the main frame its own under IDR_MAINFRAME.
 */
#include "shell/mdi/quillo_mdi_app.h"

#include "platform/framework/standard_ids.h"
#include "platform/framework/window_styles.h"
#include "shell/resource_ids.h"
#include "shell/shared_resources.h"

namespace {

// Shown while no document is open.
MenuResource FrameMenu() {
    return {IDR_MAINFRAME,
            {
                POPUP("&File",
                      {
                          MENUITEM("&New\tCtrl+N", ID_FILE_NEW),
                          MENUITEM("&Open...\tCtrl+O", ID_FILE_OPEN),
                          MENUITEM_SEPARATOR(),
                          MENUITEM("P&rint Setup...", ID_FILE_PRINT_SETUP),
                          MENUITEM_SEPARATOR(),
                          MENUITEM("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
                          MENUITEM_SEPARATOR(),
                          MENUITEM("&Close", ID_FILE_CLOSE),
                          MENUITEM("E&xit", ID_APP_EXIT),
                      }),
                POPUP("&View",
                      {
                          MENUITEM("&Toolbar", ID_VIEW_TOOLBAR),
                          MENUITEM("&Status Bar", ID_VIEW_STATUS_BAR),
                          MENUITEM("&History", ID_VIEW_HISTORY),
                      }),
                POPUP("&Help", {MENUITEM("&About QuilloMDI...", ID_APP_ABOUT)}),
            }};
}

// Positions and sizes are in dialog units. The texts end at 40 + 119 = 159, left of the OK button,
// which spans 178 to 228 in a box 235 wide.
DialogResource AboutBox() {
    return {IDD_ABOUTBOX,
            "About QuilloMDI",
            0,
            0,
            235,
            55,
            DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
            "MS Shell Dlg",
            8,
            {
                ICON(IDR_MAINFRAME, IDC_STATIC, 11, 17, 20, 20),
                LTEXT("QuilloMDI Version 1.0", IDC_STATIC, 40, 10, 119, 8, SS_NOPREFIX),
                // Short enough for its 119 units in any font the box may get.
                LTEXT("Copyright (C) 2026", IDC_STATIC, 40, 25, 119, 8),
                DEFPUSHBUTTON("OK", IDOK, 178, 7, 50, 16, WS_GROUP),
            }};
}

// The program's own commands carry no prompts here; the framework supplies
// those of its commands.
std::vector<StringResource> Strings() {
    // The document type's string holds seven fields split by newlines, and their order is fixed:
    // window title (empty here), document name, name in the New list, file filter, extension,
    // registry type id and registry type name. An empty field still needs its newline, or the
    // later ones shift.
    return {
        {IDP_OLE_INIT_FAILED, "OLE initialization failed."},
        {IDR_MAINFRAME, "QuilloMDI"},
        {IDR_QUILLOTYPE, "\nQuillo\nQuilloMDI\nQuilloMDI Files (*.qlo)\n.qlo\nQuilloMDI.Document\n"
                         "Quillo Drawing"},
        {AFX_IDS_APP_TITLE, "QuilloMDI"},
    };
}

} // namespace

const AfxResources* CQuilloMdiApp::Resources() const {
    // Static, so the tables are built once, on the first call, and the returned pointer stays
    // valid afterwards.
    static const AfxResources resources{
        .menus = {FrameMenu(), {IDR_QUILLOTYPE, DocumentMenu()}},
        .accelerators = {MainAccelerators()},
        .toolbars = {MainToolbar()},
        .strings = Strings(),
        .dialogs = {AboutBox()},
        .icons = {MainIcon(), {IDR_QUILLOTYPE, ":/drawing.xpm"}},
    };
    return &resources;
}
