// The fixture of the GUI tests: a fresh test application per test, its
// profile and desktop files in a temporary folder, and helpers that run the
// event loop and answer modal dialogs.
#pragma once

#include "tests/framework/test_app.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

class FrameworkTest : public ::testing::Test {
public:
    // Runs the event loop until it has waited (idle time) a few times.
    static void RunIdle(int ms = 30);
    // Acts on the next modal dialog as soon as it is up (within this test).
    static void AnswerModal(std::function<void(QWidget*)> act);

protected:
    void SetUp() override;
    void TearDown() override;

    // The application set up as QuilloMDI (no document yet) or Quillo (its
    // first document open).
    void StartMdi();
    void StartSdi();
    void Activate();

    CTestDoc* NewMdiDocument();
    CTestView* ActiveView() const;
    CFrameWnd* MainFrame() const { return static_cast<CFrameWnd*>(m_app->m_pMainWnd); }
    CStatusBar& StatusBar() const;
    CToolBar& ToolBar() const;
    // The menu bar's popup with that title, and the item of a popup.
    QMenu* Popup(const QString& title) const;
    static QAction* Item(QMenu* popup, UINT nID);
    // Opens a popup as the user would: its items are updated first.
    static void OpenPopup(QMenu* popup);
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    std::unique_ptr<CTestApp> m_app;
};
