/*
 * Describes the toolbar and icon that both programs use, the toolbar as a list of command ids
 * paired with images. A button sends the same id as the menu entry or key of its command, so it
 * needs no handler of its own. The list order is the order on the bar, and ID_SEPARATOR, which
 * takes no image, sets groups apart.
 */
#include "shell/resource_ids.h"
#include "shell/shared_resources.h"

#include "platform/framework/standard_ids.h"

// The id must match the one that CreateMainFrameBars gives to LoadToolBar. The two stress commands
// are in neither DocumentMenu nor MainAccelerators, so their buttons are how a user reaches them.
ToolbarResource MainToolbar() {
    return {IDR_MAINFRAME,
            16,
            15,
            {
                {ID_FILE_NEW, ":/toolbar/new.xpm"},
                {ID_FILE_OPEN, ":/toolbar/open.xpm"},
                {ID_FILE_SAVE, ":/toolbar/save.xpm"},
                {ID_SEPARATOR, nullptr},
                {ID_EDIT_CUT, ":/toolbar/cut.xpm"},
                {ID_EDIT_COPY, ":/toolbar/copy.xpm"},
                {ID_EDIT_PASTE, ":/toolbar/paste.xpm"},
                {ID_SEPARATOR, nullptr},
                {ID_FILE_PRINT, ":/toolbar/print.xpm"},
                {ID_SEPARATOR, nullptr},
                {ID_APP_ABOUT, ":/toolbar/help.xpm"},
                {ID_SEPARATOR, nullptr},
                {ID_INSERT_LINE, ":/toolbar/line.xpm"},
                {ID_INSERT_SPLINE, ":/toolbar/spline.xpm"},
                {ID_INSERT_RECTANGLE, ":/toolbar/rectangle.xpm"},
                {ID_INSERT_CIRCLE, ":/toolbar/circle.xpm"},
                {ID_INSERT_ELLIPSE, ":/toolbar/ellipse.xpm"},
                {ID_SEPARATOR, nullptr},
                // The marks count no transactions: one mark on the button of
                // 1000 transactions, two on that of one transaction.
                {ID_STRESS_MANY_TXNS, ":/toolbar/one_exclamation_mark.xpm"},
                {ID_STRESS_ONE_TXN, ":/toolbar/two_exclamation_marks.xpm"},
                {ID_SEPARATOR, nullptr},
                {ID_VIEW_DRAW_OBJECTS, ":/toolbar/draw_objects.xpm"},
                {ID_SEPARATOR, nullptr},
                {ID_TXN_OPEN_LONG, ":/toolbar/pen.xpm"},
                {ID_TXN_COMMIT, ":/toolbar/pen_commit.xpm"},
                {ID_TXN_CANCEL, ":/toolbar/pen_cancel.xpm"},
            }};
}

// Shares its number with the toolbar and the accelerators without a clash, because each kind of
// resource has its own list.
IconResource MainIcon() {
    return {IDR_MAINFRAME, ":/quillo.xpm"};
}
