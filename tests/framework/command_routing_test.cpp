// Commands go view -> document -> frame(s) -> application, and run only
// when their update leaves them enabled.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/standard_ids.h"

#include <QTest>

namespace {

// Sends commands to the main frame and reads from g_log which level ran them, as "level:id". The
// same ids are sent with an MDI document, with an SDI document and with no document, so the
// expected level shifts with the levels present. Other tests check that a disabled command stays
// silent, by message and by key, and that CCmdUI reports the matching enabled state.
struct RouteCase {
    UINT nID;
    const char* first; // the level that runs it
};

// Each command, sent to the frame, runs exactly once, at its own level.
template <size_t N> void ExpectEachRunsOnlyAt(CWnd* pFrame, const RouteCase (&cases)[N]) {
    for (const RouteCase& c : cases) {
        g_log.clear();
        pFrame->SendMessage(WM_COMMAND, c.nID);
        // The whole log is compared with a single entry, so a second level running the same
        // command fails the test just as a wrong level does.
        EXPECT_EQ(g_log,
                  std::vector<std::string>{std::string(c.first) + ":" + std::to_string(c.nID)})
            << c.nID;
    }
}

class CommandRoutingTest : public FrameworkTest {};

TEST_F(CommandRoutingTest, MdiCommandsReachTheFirstLevelThatHandlesThem) {
    StartMdi();
    ASSERT_NE(NewMdiDocument(), nullptr);
    const RouteCase cases[] = {{ID_ROUTE_VIEW, "view"},
                               {ID_ROUTE_DOC, "doc"},
                               {ID_ROUTE_CHILD, "child"},
                               {ID_ROUTE_FRAME, "frame"},
                               {ID_ROUTE_APP, "app"}};
    ExpectEachRunsOnlyAt(MainFrame(), cases);
}

TEST_F(CommandRoutingTest, SdiRoutesViewDocumentFrameApplication) {
    StartSdi();
    // SDI has no child frame between document and main frame, so ID_ROUTE_CHILD is expected at
    // "frame" here and at "child" in the MDI test.
    const RouteCase cases[] = {{ID_ROUTE_VIEW, "view"},
                               {ID_ROUTE_DOC, "doc"},
                               {ID_ROUTE_CHILD, "frame"},
                               {ID_ROUTE_FRAME, "frame"},
                               {ID_ROUTE_APP, "app"}};
    ExpectEachRunsOnlyAt(MainFrame(), cases);
}

TEST_F(CommandRoutingTest, WithoutDocumentsTheMdiFrameAndApplicationRemain) {
    StartMdi();
    MainFrame()->SendMessage(WM_COMMAND, ID_ROUTE_VIEW);
    MainFrame()->SendMessage(WM_COMMAND, ID_ROUTE_APP);
    // The frame handles ID_ROUTE_VIEW (40001) itself when there is no view. With a document open,
    // "view:40001" therefore shows that the view is asked first, not that it is the only handler.
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame:40001", "app:40005"}));
}

TEST_F(CommandRoutingTest, ACommandItsUpdateDisablesDoesNotRun) {
    StartMdi();
    ASSERT_NE(NewMdiDocument(), nullptr);
    MainFrame()->SendMessage(WM_COMMAND, ID_TEST_DISABLED);
    EXPECT_TRUE(g_log.empty());
    // The same command by its key.
    QTest::keyClick(MainFrame()->m_hWnd, Qt::Key_D, Qt::ShiftModifier);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(CommandRoutingTest, AnAcceleratorRunsItsCommandThroughTheRoute) {
    StartMdi();
    ASSERT_NE(NewMdiDocument(), nullptr);
    QTest::keyClick(MainFrame()->m_hWnd, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z arrives as ID_EDIT_UNDO, 57643, and the document runs it. The log is not cleared
    // first, so start-up and making the document must leave it empty.
    EXPECT_EQ(g_log, std::vector<std::string>{"doc:57643"});
}

TEST_F(CommandRoutingTest, UpdateStateFollowsTheRouteAndDisablesIdsWithoutHandler) {
    StartMdi();
    ASSERT_NE(NewMdiDocument(), nullptr);
    struct Case {
        UINT nID;
        BOOL enabled;
    } cases[] = {{ID_TEST_UNHANDLED, FALSE}, {ID_TEST_DISABLED, FALSE}, {ID_ROUTE_APP, TRUE},
                 {ID_EDIT_UNDO, TRUE},       {ID_EDIT_COPY, FALSE},     {ID_FILE_SAVE, TRUE},
                 {ID_NEXT_PANE, FALSE},      {ID_FILE_NEW, TRUE}};
    for (const Case& c : cases) {
        // A fresh CCmdUI for each id keeps the state of one update out of the next.
        CCmdUI state;
        state.m_nID = c.nID;
        // The TRUE asks for an id without a handler to be disabled, which is what makes
        // ID_TEST_UNHANDLED come out FALSE.
        EXPECT_EQ(state.DoUpdate(MainFrame(), TRUE), c.enabled) << c.nID;
    }
}

} // namespace
