/*
 * Maps key combinations to the command ids that the menu and toolbar also use, so a key runs the
 * same handler as they do.
 */
#include "shell/resource_ids.h"
#include "shell/shared_resources.h"

#include "platform/framework/standard_ids.h"
#include "platform/framework/virtual_keys.h"

namespace {

// FVIRTKEY makes the second field a key code, not a character: letters must be written as
// capitals, and Caps Lock makes no difference.
constexpr BYTE kPlain = FVIRTKEY;
constexpr BYTE kShift = FVIRTKEY | FSHIFT;
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
constexpr BYTE kAlt = FVIRTKEY | FALT;
// Function key codes are consecutive, so F1 plus 5 is F6.
constexpr WORD kF6 = VK_F1 + 5;

} // namespace

// A command may have several keys: Undo answers to both Ctrl+Z and Alt+Backspace.
AcceleratorResource MainAccelerators() {
    return {IDR_MAINFRAME,
            {
                {kPlain, VK_ESCAPE, ID_TXN_CANCEL}, {kShift, 'X', ID_TXN_COMMIT},
                {kShift, 'T', ID_TXN_OPEN_LONG},    {kCtrl, 'Z', ID_EDIT_UNDO},
                {kAlt, VK_BACK, ID_EDIT_UNDO},      {kCtrl, 'Y', ID_EDIT_REDO},
                {kShift, 'L', ID_INSERT_LINE},      {kShift, 'S', ID_INSERT_SPLINE},
                {kShift, 'R', ID_INSERT_RECTANGLE}, {kShift, 'C', ID_INSERT_CIRCLE},
                {kShift, 'E', ID_INSERT_ELLIPSE},   {kCtrl, 'N', ID_FILE_NEW},
                {kCtrl, 'O', ID_FILE_OPEN},         {kCtrl, 'S', ID_FILE_SAVE},
                {kCtrl, 'P', ID_FILE_PRINT},        {kCtrl, 'C', ID_EDIT_COPY},
                {kCtrl, VK_INSERT, ID_EDIT_COPY},   {kCtrl, 'X', ID_EDIT_CUT},
                {kShift, VK_DELETE, ID_EDIT_CUT},   {kCtrl, 'V', ID_EDIT_PASTE},
                {kShift, VK_INSERT, ID_EDIT_PASTE}, {kPlain, kF6, ID_NEXT_PANE},
                {kShift, kF6, ID_PREV_PANE},
            }};
}
