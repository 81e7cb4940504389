/*
 * Holds the framework's built-in texts in one constant table and finds them by id.
 * AfxFindStandardString first answers the recent-file range with a shared prompt, then searches
 * the table from the top. A command's entry has two halves split by a line feed, the prompt and
 * then the tooltip, which AfxCommandTooltip cuts out. The texts are literals, so a returned
 * pointer stays valid for the whole run and nobody frees it.
 */
#include "platform/framework/standard_strings.h"

#include "platform/framework/standard_ids.h"

#include <algorithm>
#include <iterator>

namespace {

struct Entry {
    UINT id;
    LPCTSTR text;
};

// Order matters just for a repeated id, where the first entry wins. ID_VIEW_TOOLBAR equals
// AFX_IDW_TOOLBAR, so its entry also answers for the bar's id. In the AFX_IDS_PREVIEWPAGEDESC
// entry the line feed divides two formats, for one page and for several, not a prompt from a
// tooltip.
constexpr Entry kStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_DIRECT, "Print the active document using current options\nQuick Print"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {AFX_ID_PREVIEW_CLOSE, "Close print preview mode\nClose Preview"},
    {AFX_ID_PREVIEW_NUMPAGE, "Show one page or two pages side by side\nOne/Two Page"},
    {AFX_ID_PREVIEW_NEXT, "Go to the next page\nNext Page"},
    {AFX_ID_PREVIEW_PREV, "Go to the previous page\nPrevious Page"},
    {AFX_ID_PREVIEW_PRINT, "Print the previewed pages\nPrint"},
    {AFX_ID_PREVIEW_ZOOMIN, "Enlarge the preview page\nZoom In"},
    {AFX_ID_PREVIEW_ZOOMOUT, "Shrink the preview page\nZoom Out"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_ALLFILTER, "All Files (*)"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ONEPAGE, "One Page"},
    {AFX_IDS_TWOPAGE, "Two Page"},
    {AFX_IDS_PREVIEWPAGEDESC, "Page %u\nPages %u-%u"},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_FAILED_TO_PRINT, "Failed to print document."},
};

} // namespace

LPCTSTR AfxFindStandardString(UINT nID) {
    // The recent-file ids have no table entries: 57620, say, lies between 57616 and 57631 and gets
    // the shared prompt here.
    if (nID >= ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST)
        return "Open this document";
    auto it = std::find_if(std::begin(kStrings), std::end(kStrings),
                           [nID](const Entry& e) { return e.id == nID; });
    // Ids such as IDOK and ID_SEPARATOR have no entry and give null.
    return it == std::end(kStrings) ? nullptr : it->text;
}
