/*
 * Gives each test a framework application of its own and the means to drive it without a user.
 * SetUp redirects settings and data to a scratch folder and makes the application; StartMdi or
 * StartSdi then picks the resources, initializes the framework and activates the main window. The
 * lookup helpers work through that main frame, so they need one of these starts first. A modal
 * dialog blocks its caller, so its answer is queued with AnswerModal before the command that opens
 * it.
 */
#include "tests/framework/framework_fixture.h"

#include "platform/framework/menu.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>

void FrameworkTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    // This affects only QSettings objects made afterwards, so it comes before the application is
    // created.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("config"));
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    g_log.clear();
    m_app = std::make_unique<CTestApp>();
}

void FrameworkTest::TearDown() {
    // An answer that found no dialog must not answer the next test's.
    for (QTimer* answer : qApp->findChildren<QTimer*>(QStringLiteral("AnswerModal")))
        delete answer;
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->DestroyWindow();
    m_app->CloseAllDocuments(TRUE);
    QCoreApplication::processEvents();
    // Outside a running event loop, processEvents does not carry out deleteLater, so those
    // deletions are flushed here, before the application goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.reset();
}

void FrameworkTest::StartMdi() {
    AfxSetResources(&kMdiResources);
    char arg0[] = "QuilloMDI";
    char* argv[] = {arg0};
    ASSERT_TRUE(AfxWinInit(1, argv));
    ASSERT_TRUE(m_app->InitMdi());
    Activate();
}

void FrameworkTest::StartSdi() {
    AfxSetResources(&kSdiResources);
    char arg0[] = "Quillo";
    char* argv[] = {arg0};
    ASSERT_TRUE(AfxWinInit(1, argv));
    ASSERT_TRUE(m_app->InitSdi());
    Activate();
}

// Keys reach a window's accelerators only while it is the active window.
void FrameworkTest::Activate() {
    QWidget* window = MainFrame()->m_hWnd;
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void FrameworkTest::RunIdle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void FrameworkTest::AnswerModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("AnswerModal"));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The timer stops before act runs, since act may enter another event loop where it
            // would fire again. It is deleted later because this is its own slot.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(10);
}

CTestDoc* FrameworkTest::NewMdiDocument() {
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    auto* pChild = static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive();
    // Null when no child frame is active after the command.
    return pChild ? static_cast<CTestDoc*>(pChild->GetActiveDocument()) : nullptr;
}

CTestView* FrameworkTest::ActiveView() const {
    return static_cast<CTestView*>(MainFrame()->GetActiveFrame()->GetActiveView());
}

CStatusBar& FrameworkTest::StatusBar() const {
    return *static_cast<CStatusBar*>(MainFrame()->GetControlBar(AFX_IDW_STATUS_BAR));
}

CToolBar& FrameworkTest::ToolBar() const {
    return *static_cast<CToolBar*>(MainFrame()->GetControlBar(AFX_IDW_TOOLBAR));
}

QMenu* FrameworkTest::Popup(const QString& title) const {
    for (QAction* action : MainFrame()->GetMainWindow()->menuBar()->actions()) {
        // The title is compared with its ampersand, as in "&File".
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

QAction* FrameworkTest::Item(QMenu* popup, UINT nID) {
    // Only the popup's own items are searched, not its submenus.
    for (QAction* action : popup->actions()) {
        if (AfxActionCommandId(action) == nID)
            return action;
    }
    return nullptr;
}

void FrameworkTest::OpenPopup(QMenu* popup) {
    // The signal alone updates the items; the popup is not shown.
    emit popup->aboutToShow();
}
