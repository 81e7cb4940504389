/*
 * Builds the resource tables that Main hands to the framework before start-up. The one document
 * lives in the main frame, so a single id, IDR_MAINFRAME, serves the frame and the document
 * template alike, and the only menu is the one for an open document. The menu, keys, toolbar and
 * icon come from the shared resources; the strings and About box are this program's own.
 */
#include "shell/sdi/quillo_sdi_app.h"

#include "platform/framework/standard_ids.h"
#include "platform/framework/window_styles.h"
#include "shell/resource_ids.h"
#include "shell/shared_resources.h"

namespace {

// The About box puts the HTML page beside it into the text area (about_box.cpp).
DialogResource AboutBox() {
    return {
        IDD_ABOUTBOX,
        "About Quillo",
        0,
        0,
        266,
        218,
        DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
        "MS Sans Serif",
        8,
        {
            CONTROL("<>", IDC_ABOUT_TEXT, "RICHEDIT", ES_MULTILINE | ES_READONLY, 2, 2, 262, 199),
            RTEXT("Copyright (C) 2026 The Quillo authors", IDC_STATIC, 2, 206, 262, 9),
        }};
}

std::vector<StringResource> Strings() {
    // The first string describes the document type in seven fields split by newlines; the empty
    // fourth and fifth mean no file filter and no extension, and their newlines must stay to keep
    // the type id sixth. In the command strings the part before the newline is the status bar
    // prompt and the part after it the toolbar tip.
    return {
        {IDR_MAINFRAME, "Quillo\n\nQuillo\n\n\nQuillo.Document\nQuillo Document"},
        {AFX_IDS_APP_TITLE, "Quillo"},
        {ID_STRESS_MANY_TXNS, "Abuse the document by forcing 1000 single-object "
                              "transactions\n1000 Transactions adding 1 object each"},
        {ID_STRESS_ONE_TXN, "Abuse the document by forcing 1 1000-object transaction\n1 "
                            "Transaction adding 1000 objects"},
        {ID_INSERT_LINE, "Insert a line using mouse input\nLine"},
        {ID_INSERT_SPLINE, "Insert a spline using mouse input\nSpline"},
        {ID_INSERT_RECTANGLE, "Insert a rectangle using mouse input\nRectangle"},
        {ID_INSERT_CIRCLE, "Insert a circle using mouse input\nCircle"},
        {ID_INSERT_ELLIPSE, "Insert an ellipse using mouse input\nEllipse"},
        {ID_VIEW_DRAW_OBJECTS,
         "Unchecking this option suppresses the rendering of object\nDraw Objects"},
        {ID_TXN_OPEN_LONG, "Open a transaction that spans multiple object creations\nOpen "
                           "Transaction"},
        {ID_TXN_COMMIT, "Commit the current transaction\nCommit Transaction"},
        {ID_TXN_CANCEL, "Cancel the current Transaction\nCancel Transaction"},
        {ID_TXN_TOGGLE, "Open or Commit a long transaction (Escape to Cancel)\nToggle "
                        "Transaction"},
        {ID_VIEW_HISTORY, "Show or hide the list of the drawing's Undo steps\nHistory"},
    };
}

} // namespace

const AfxResources* CQuilloSdiApp::Resources() const {
    // Built once, on the first call, and kept until the process exits, so the framework can go on
    // using the pointer.
    static const AfxResources resources{
        .menus = {{IDR_MAINFRAME, DocumentMenu()}},
        .accelerators = {MainAccelerators()},
        .toolbars = {MainToolbar()},
        .strings = Strings(),
        .dialogs = {AboutBox()},
        .icons = {MainIcon()},
    };
    return &resources;
}
