/*
 * Keeps the recent files in memory, newest first, and mirrors them to the profile and the menu.
 * Add and Remove change the vector and then rewrite the stored section as a whole; ReadList
 * replaces the vector from that section. UpdateMenu rebuilds the items from the vector, and a
 * file's index there sets both its menu number and its command id.
 */
#include "platform/framework/recent_file_list.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/file_path.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu.h"
#include "platform/framework/profile.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/user_folders.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include <algorithm>

// The size is held to the number of ids in the MRU range, because file i gets the command
// ID_FILE_MRU_FIRST + i.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat,
                                 int nSize)
    : m_nStart(nStart), m_strSection(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nSize(std::clamp(nSize, 0, int(ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1))) {}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
    const CString path = AfxFullPath(lpszPathName);
    // Comparing full paths lets a file that is already listed move up instead of appearing twice.
    // With room for three, adding C to A, B, C gives C, A, B; adding D then gives D, C, A.
    std::erase(m_files, path);
    m_files.insert(m_files.begin(), path);
    if (int(m_files.size()) > m_nSize)
        m_files.resize(size_t(m_nSize));
    WriteList();
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_files.erase(m_files.begin() + nIndex);
    WriteList();
}

void CRecentFileList::ReadList() {
    m_files.clear();
    auto profile = AfxOpenProfile();
    profile->beginGroup(m_strSection.ToQString());
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        // Entry numbers count from 1: with m_nStart 0 the first file is entry 1. Missing entries
        // are skipped and the later files close up. toByteArray() takes both forms WriteList
        // stores, text as UTF-8 and raw bytes as they are.
        entry.Format(m_strEntryFormat, int(m_nStart) + i + 1);
        const QByteArray path = profile->value(entry.ToQString()).toByteArray();
        if (!path.isEmpty())
            m_files.push_back(CString(path.toStdString()));
    }
}

void CRecentFileList::WriteList() const {
    // Without a real home there is nowhere of the user's own to keep it.
    if (AfxUserConfigHome().isEmpty())
        return;
    auto profile = AfxOpenProfile();
    // Clears the section first, or entries of a longer list would survive a shorter one. It comes
    // before beginGroup because keys are relative to the open group.
    profile->remove(m_strSection.ToQString());
    profile->beginGroup(m_strSection.ToQString());
    for (size_t i = 0; i < m_files.size(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, int(m_nStart + i) + 1);
        // A name that is not UTF-8 is kept as its bytes, which text would
        // not hold.
        const CString& path = m_files[i];
        if (AfxQtCanName(path))
            profile->setValue(entry.ToQString(), path.ToQString());
        else
            profile->setValue(entry.ToQString(), QByteArray::fromStdString(path.str()));
    }
}

namespace {

// "&1 name" for a file in the current folder, "&1 full path" otherwise;
// an ampersand of the name is doubled to stay text.
QString MenuText(int nIndex, const CString& path) {
    const QFileInfo info(path.ToQString());
    QString shown =
        info.absolutePath() == QDir::currentPath() ? info.fileName() : info.absoluteFilePath();
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The name goes in last, so a "%1" within it stays text. "R&D.txt" first in the list and in
    // the current folder gives "&1 R&&D.txt".
    return QStringLiteral("&%1 %2").arg(nIndex + 1).arg(shown);
}

} // namespace

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) const {
    QMenu* pMenu = pCmdUI->m_pMenu;
    QAction* pPlaceholder = pCmdUI->m_pAction;
    if (!pMenu || !pPlaceholder)
        return;
    // Removes the items of the previous update; actions() returns a copy, so deleting does not
    // disturb the loop.
    for (QAction* pAction : pMenu->actions()) {
        const UINT nID = AfxActionCommandId(pAction);
        if (pAction != pPlaceholder && nID > ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST)
            delete pAction;
    }
    // Saved once, before a file name first overwrites the text, so that an empty list can bring it
    // back.
    if (!pPlaceholder->property("afx_placeholder").isValid())
        pPlaceholder->setProperty("afx_placeholder", pPlaceholder->text());
    if (m_files.empty()) {
        pPlaceholder->setText(pPlaceholder->property("afx_placeholder").toString());
        pCmdUI->Enable(FALSE);
        return;
    }
    pPlaceholder->setText(MenuText(0, m_files[0]));
    pCmdUI->Enable(TRUE);
    // Fetched after the deletions, so pAfter cannot be an item just deleted. value() yields null
    // when the placeholder is last.
    const QList<QAction*> actions = pMenu->actions();
    QAction* pAfter = actions.value(actions.indexOf(pPlaceholder) + 1);
    auto* pFrame = static_cast<CFrameWnd*>(pCmdUI->m_pOther);
    for (int i = 1; i < GetCount(); ++i)
        AfxInsertMenuCommand(pMenu, pAfter, MenuText(i, m_files[size_t(i)]).toUtf8().constData(),
                             ID_FILE_MRU_FIRST + UINT(i), pFrame);
}
