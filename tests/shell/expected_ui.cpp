/*
 * Builds the expected side of the shell's UI comparisons as literal tables of command ids and
 * texts, returned by value. The ids are plain numbers, so a constant that changes its value in the
 * program shows up as a mismatch instead of being followed here. The tables are fixed, while the
 * recent-file part of the File menu depends on the running program, so a test passes a menu table
 * through WithRecentFiles before comparing it.
 */
#include "tests/shell/expected_ui.h"

#include "platform/framework/recent_file_list.h"
#include "tests/shell/started_app.h"

#include <algorithm>

// As a new drawing shows it: Undo and Redo name no transaction, and the
// line kind is the current one.
std::vector<MenuPopup> ExpectedDocumentMenu() {
    // WithRecentFiles relies on two things here: File is the first popup, and it holds the 57616
    // entry with exactly this text.
    return {
        {"&File",
         {{57600, "&New\tCtrl+N"},
          {57601, "&Open...\tCtrl+O"},
          {57603, "&Save\tCtrl+S"},
          {57604, "Save &As..."},
          Separator(),
          {57607, "&Print...\tCtrl+P"},
          {57609, "Print Pre&view"},
          {57606, "P&rint Setup..."},
          Separator(),
          {57616, "Recent File"},
          Separator(),
          {57665, "E&xit"}}},
        {"&Edit",
         {{57643, "Can't Undo"},
          {57644, "Can't Redo"},
          Separator(),
          {32785, "Open Long Transaction\tShift+T"},
          {32786, "Commit Transaction\tShift+X"},
          {32787, "Cancel Transaction\tEscape"},
          Separator(),
          {57635, "Cu&t\tCtrl+X"},
          {57634, "&Copy\tCtrl+C"},
          {57637, "&Paste\tCtrl+V"}}},
        {"&Insert",
         {{32773, "&Line\tShift+L", true},
          {32774, "&Spine\tShift+S"},
          {32775, "&Rectangle\tShift+R"},
          {32776, "&Circle\tShift+C"},
          {32777, "&Ellipse\tShift+E"}}},
        {"&View",
         {{59392, "&Toolbar", true},
          {59393, "&Status Bar", true},
          Separator(),
          {32783, "&Draw Objects", true},
          {32793, "&History"}}},
        {"&Help", {{57664, "&About Quillo..."}}},
    };
}

std::vector<MenuPopup> ExpectedFrameMenu() {
    // The same two conditions hold here, File first and the 57616 placeholder in it, so this table
    // can go through WithRecentFiles as well.
    return {
        {"&File",
         {{57600, "&New\tCtrl+N"},
          {57601, "&Open...\tCtrl+O"},
          Separator(),
          {57606, "P&rint Setup..."},
          Separator(),
          {57616, "Recent File"},
          Separator(),
          {57602, "&Close"},
          {57665, "E&xit"}}},
        {"&View", {{59392, "&Toolbar", true}, {59393, "&Status Bar", true}, {32793, "&History"}}},
        {"&Help", {{57664, "&About QuilloMDI..."}}},
    };
}

std::vector<KeyCommand> ExpectedKeys() {
    // An id may stand under two keys, as 57643 does for Ctrl+Z and Alt+Backspace, so only the key
    // identifies a row.
    return {
        {"Esc", 32787},           {"Shift+X", 32786}, {"Shift+T", 32785},   {"Ctrl+Z", 57643},
        {"Alt+Backspace", 57643}, {"Ctrl+Y", 57644},  {"Shift+L", 32773},   {"Shift+S", 32774},
        {"Shift+R", 32775},       {"Shift+C", 32776}, {"Shift+E", 32777},   {"Ctrl+N", 57600},
        {"Ctrl+O", 57601},        {"Ctrl+S", 57603},  {"Ctrl+P", 57607},    {"Ctrl+C", 57634},
        {"Ctrl+Ins", 57634},      {"Ctrl+X", 57635},  {"Shift+Del", 57635}, {"Ctrl+V", 57637},
        {"Shift+Ins", 57637},     {"F6", 57680},      {"Shift+F6", 57681},
    };
}

std::vector<std::pair<UINT, const char*>> ExpectedToolbar() {
    // A separator row has a null picture, so check the id for 0 before using the text. 32771 and
    // 32772 appear in neither menu table nor among the keys.
    return {
        {57600, ":/toolbar/new.xpm"},
        {57601, ":/toolbar/open.xpm"},
        {57603, ":/toolbar/save.xpm"},
        {0, nullptr},
        {57635, ":/toolbar/cut.xpm"},
        {57634, ":/toolbar/copy.xpm"},
        {57637, ":/toolbar/paste.xpm"},
        {0, nullptr},
        {57607, ":/toolbar/print.xpm"},
        {0, nullptr},
        {57664, ":/toolbar/help.xpm"},
        {0, nullptr},
        {32773, ":/toolbar/line.xpm"},
        {32774, ":/toolbar/spline.xpm"},
        {32775, ":/toolbar/rectangle.xpm"},
        {32776, ":/toolbar/circle.xpm"},
        {32777, ":/toolbar/ellipse.xpm"},
        {0, nullptr},
        {32771, ":/toolbar/one_exclamation_mark.xpm"},
        {32772, ":/toolbar/two_exclamation_marks.xpm"},
        {0, nullptr},
        {32783, ":/toolbar/draw_objects.xpm"},
        {0, nullptr},
        {32785, ":/toolbar/pen.xpm"},
        {32786, ":/toolbar/pen_commit.xpm"},
        {32787, ":/toolbar/pen_cancel.xpm"},
    };
}

// Reads the list at the moment of the call, so call it after the commands that change the list.
// The menu is a copy, and the caller's table stays as it was.
std::vector<MenuPopup> WithRecentFiles(std::vector<MenuPopup> menu) {
    const CRecentFileList* list = theApp.m_pRecentFileList;
    if (!list || list->GetCount() == 0)
        return menu;
    std::vector<MenuEntry>& file = menu.front().items;
    // The placeholder must be present: erase below may not be given end().
    auto placeholder = std::find(file.begin(), file.end(), MenuEntry{57616, "Recent File"});
    std::vector<MenuEntry> entries;
    // Ids count up from the placeholder's own: a list of a.qlo and b.qlo gives 57616 "&1 a.qlo"
    // and 57617 "&2 b.qlo". The name is filled in last, so a "%1" inside it is not replaced.
    for (int i = 0; i < list->GetCount(); ++i)
        entries.push_back(
            {UINT(57616 + i), QString("&%1 %2").arg(i + 1).arg((*list)[i].ToQString())});
    // erase returns the position after the placeholder, and inserting there puts the files between
    // the same two separators.
    file.insert(file.erase(placeholder), entries.begin(), entries.end());
    return menu;
}
