// AfxWinMain: InitInstance, then Run until the quit message, which calls
// ExitInstance; a failed InitInstance ends at once.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/command_line.h"
#include "platform/framework/standard_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>

namespace {

// Notes the order in which the framework calls it and ends its own loop: a zero timer posts the
// exit command, which is handled once Run is processing events. Without that, a successful start
// would leave AfxWinMain waiting.
class CLifecycleApp : public CTestApp {
public:
    BOOL InitInstance() override {
        m_log.push_back("InitInstance");
        // The windows are made first and the failure reported afterwards, so that the framework
        // has a main window to destroy. The result is FALSE whatever InitMdi returns.
        if (!m_bSucceed)
            return InitMdi() && FALSE;
        if (!InitMdi())
            return FALSE;
        CCommandLineInfo info;
        ParseCommandLine(info);
        if (!ProcessShellCommand(info))
            return FALSE;
        // File > Exit once the loop runs.
        QTimer::singleShot(0, [] { AfxGetMainWnd()->PostMessage(WM_COMMAND, ID_APP_EXIT); });
        return TRUE;
    }
    int ExitInstance() override {
        // The entry differs when the main window still exists, so the logs expected below also
        // prove that the window went first.
        m_log.push_back(m_pMainWnd ? "ExitInstance with a window" : "ExitInstance");
        // An unusual value, so that a test can tell that it came from here.
        return 7;
    }
    BOOL m_bSucceed = TRUE;
    std::vector<std::string> m_log;
};

class AppLifecycleTest : public FrameworkTest {
protected:
    // Valid once the test has put a CLifecycleApp into m_app.
    CLifecycleApp* App() { return static_cast<CLifecycleApp*>(m_app.get()); }
    int Main() {
        // The resources have to be set before AfxWinMain, because InitInstance builds the windows
        // from them.
        AfxSetResources(&kMdiResources);
        char arg0[] = "QuilloMDI";
        char* argv[] = {arg0};
        return AfxWinMain(1, argv);
    }
};

TEST_F(AppLifecycleTest, ExitEndsTheLoopAndRunReturnsExitInstancesValue) {
    m_app = std::make_unique<CLifecycleApp>();
    EXPECT_EQ(Main(), 7);
    EXPECT_EQ(App()->m_log, (std::vector<std::string>{"InitInstance", "ExitInstance"}));
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

TEST_F(AppLifecycleTest, AFailedInitInstanceDestroysTheMainWindowAndExits) {
    m_app = std::make_unique<CLifecycleApp>();
    App()->m_bSucceed = FALSE;
    // The exit code is still ExitInstance's 7: a failed start skips Run but not ExitInstance.
    EXPECT_EQ(Main(), 7);
    EXPECT_EQ(App()->m_log, (std::vector<std::string>{"InitInstance", "ExitInstance"}));
}

TEST_F(AppLifecycleTest, TheNameComesFromTheStringTableWhenNoneIsGiven) {
    AfxSetResources(&kSdiResources);
    // The program name differs from the expected one, so the name cannot have been taken from the
    // command line.
    char arg0[] = "prog";
    char* argv[] = {arg0};
    ASSERT_TRUE(AfxWinInit(1, argv));
    EXPECT_STREQ(m_app->m_pszAppName, "Quillo");
    // AfxWinInit is not told which application to fill in; the second call is expected to reach
    // this later one.
    CTestApp named;
    ASSERT_TRUE(AfxWinInit(1, argv));
    EXPECT_STREQ(named.m_pszAppName, "Quillo");
}

TEST_F(AppLifecycleTest, ProfileIntegersStayUnderTheKeyAndTheirSection) {
    AfxSetResources(&kSdiResources);
    char arg0[] = "Quillo";
    char* argv[] = {arg0};
    ASSERT_TRUE(AfxWinInit(1, argv));
    m_app->SetRegistryKey("Key");
    // Nothing is stored yet, so the default of 5 comes back.
    EXPECT_EQ(m_app->GetProfileInt("Settings", "Panel", 5), 5u);
    EXPECT_TRUE(m_app->WriteProfileInt("Settings", "Panel", 1));
    // The same entry name in another section, which must not overwrite the 1 just written.
    EXPECT_TRUE(m_app->WriteProfileInt("Other", "Panel", 2));
    EXPECT_EQ(m_app->GetProfileInt("Settings", "Panel", 5), 1u);
    EXPECT_EQ(m_app->GetProfileInt("Other", "Panel", 5), 2u);
    // Another key is another profile.
    m_app->SetRegistryKey("Elsewhere");
    EXPECT_EQ(m_app->GetProfileInt("Settings", "Panel", 5), 5u);
}

TEST_F(AppLifecycleTest, ClosingTheMainWindowEndsRun) {
    StartSdi();
    // The timer fires once Run processes events, so the close arrives inside the loop and not
    // before it.
    QTimer::singleShot(0, [] { AfxGetMainWnd()->SendMessage(WM_CLOSE); });
    EXPECT_EQ(m_app->Run(), 0);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

class ShellCommandTest : public FrameworkTest {
protected:
    // Starts the program with these arguments and returns what ProcessShellCommand says: FALSE
    // means that the program should end without entering its loop.
    BOOL Process(std::vector<std::string> args) {
        AfxSetResources(&kMdiResources);
        // The program name goes in before the pointers are taken, since an insertion can move the
        // strings. The pointers refer to args, which lives until the return.
        args.insert(args.begin(), "QuilloMDI");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        EXPECT_TRUE(AfxWinInit(int(argv.size()), argv.data()));
        EXPECT_TRUE(m_app->InitMdi());
        CCommandLineInfo info;
        m_app->ParseCommandLine(info);
        return m_app->ProcessShellCommand(info);
    }
};

TEST_F(ShellCommandTest, NoArgumentsMakeTheFirstDocument) {
    EXPECT_TRUE(Process({}));
    EXPECT_NE(static_cast<CMDIFrameWnd*>(MainFrame())->MDIGetActive(), nullptr);
}

TEST_F(ShellCommandTest, PrintSwitchPrintsTheFileHiddenAndEndsTheProgram) {
    // An empty file is enough, as the test needs a document to print and not its contents. The
    // temporary closes the file at the end of the statement.
    QFile(Path("a.qlo")).open(QIODevice::WriteOnly);
    // Printing goes to a PDF file, so the test needs no printer and can check for the output.
    m_app->GetPrinter()->setOutputFormat(QPrinter::PdfFormat);
    m_app->GetPrinter()->setOutputFileName(Path("a.pdf"));
    EXPECT_FALSE(Process({"/p", Path("a.qlo").toStdString()}));
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnPrint"), g_log.end());
    EXPECT_TRUE(QFileInfo::exists(Path("a.pdf")));
    // The program shows its main window with this, after the command line.
    EXPECT_EQ(m_app->m_nCmdShow, SW_HIDE);
}

TEST_F(ShellCommandTest, RegisterWritesTheDesktopFilesAndEndsTheProgram) {
    // FALSE here means that the work is done, not that it failed; the desktop file shows the
    // success.
    EXPECT_FALSE(Process({"/Register"}));
    EXPECT_TRUE(QFileInfo::exists(Path("data/applications/QuilloMDI.desktop")));
}

} // namespace
