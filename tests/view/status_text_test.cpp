// The status text: the drawing's size and its heap, sent at every idle
// update of the toolbar's Insert buttons and whenever the Insert menu opens.
#include "platform/framework/frame_wnd.h"
#include "platform/framework/mdi.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/toolbar.h"
#include "platform/framework/view.h"
#include "tests/drawing/doc_drawing.h"
#include "tests/shell/program_facts.h"
#include "tests/shell/started_app.h"
#include "tests/shell/ui_probe.h"
#include "tests/view/view_driver.h"

#include <QMenu>
#include <QRegularExpression>

namespace {

// Reads the document's root and store at the moment of the call, so it matches the pane only if
// nothing was edited between the update and this call.
QString Expected(const CQuilloDoc* doc) {
    return QString("%1 points, %2 shapes : %3 bytes free in %4 chunks")
        .arg(RootOf(doc)->points.size())
        .arg(RootOf(doc)->shapes.size())
        .arg(TxnFreeBytes(StoreOf(doc)))
        .arg(TxnFreeChunks(StoreOf(doc)));
}

class StatusText : public ViewTest {};

TEST_F(StatusText, ANewDrawingHasOneFreeChunk) {
    // Anchored at both ends, so the whole text has to fit. Only the byte count is captured,
    // because it is the one part a new drawing does not fix.
    const QRegularExpression form("^0 points, 0 shapes : ([0-9]+) bytes free in 1 chunks$");
    const auto match = form.match(StatusTextAfterIdle());
    ASSERT_TRUE(match.hasMatch()) << MessagePane().toStdString();
    EXPECT_GT(match.captured(1).toInt(), 0);
    EXPECT_EQ(match.captured(1).toInt(), TxnFreeBytes(StoreOf(ActiveDoc())));
}

TEST_F(StatusText, CountsWhatTheDrawingHolds) {
    // Each drag adds one shape with two points, so the two drags give 4 points and 2 shapes.
    Drag({10, 10}, {50, 50});
    Drag({60, 10}, {90, 50});
    const QString text = StatusTextAfterIdle();
    EXPECT_TRUE(text.startsWith("4 points, 2 shapes : ")) << text.toStdString();
    EXPECT_EQ(text, Expected(ActiveDoc()));
}

// Without the toolbar only opening the Insert menu updates the text; until
// then the pane keeps what it had.
TEST_F(StatusText, WithTheToolbarHiddenOnlyTheInsertMenuUpdatesIt) {
    const QString before = StatusTextAfterIdle();
    SendCommand(ID_VIEW_TOOLBAR);
    ASSERT_FALSE(MainToolBar()->IsWindowVisible());
    // The click makes the text out of date. The idle pass that follows must then leave the pane
    // alone, since the Insert buttons are hidden.
    Click({10, 10});
    EXPECT_EQ(StatusTextAfterIdle(), before);
    // The Edit menu is the counter-check: opening just any menu must not update the text.
    OpenPopup(MenuBarPopup("&Edit"));
    EXPECT_EQ(MessagePane(), before);
    OpenPopup(MenuBarPopup("&Insert"));
    EXPECT_EQ(MessagePane(), Expected(ActiveDoc()));
    // Without this check the test could pass for nothing: had the click changed neither counts nor
    // heap, the old text would still equal the expected one.
    EXPECT_NE(MessagePane(), before);
}

TEST_F(StatusText, FollowsTheActiveDocument) {
    if (!kProgram.multiDocument)
        GTEST_SKIP() << "one document at a time";
    CQuilloDoc* first = ActiveDoc();
    Drag({10, 10}, {50, 50});
    SendCommand(ID_FILE_NEW);
    CQuilloDoc* second = ActiveDoc();
    ASSERT_NE(second, first);
    EXPECT_EQ(StatusTextAfterIdle(), Expected(second));
    EXPECT_TRUE(MessagePane().startsWith("0 points, 0 shapes")) << MessagePane().toStdString();
    // Back to the first: the text describes it again.
    POSITION pos = first->GetFirstViewPosition();
    // The MDI frame activates child frames, not documents, so the way back to the first document
    // goes through its first view. The cast below relies on the multiDocument check at the top.
    CFrameWnd* firstFrame = first->GetNextView(pos)->GetParentFrame();
    static_cast<CMDIFrameWnd*>(MainFrame())->MDIActivate(firstFrame);
    // Stops here if the switch did not happen, before the text is compared with the wrong
    // document.
    ASSERT_EQ(ActiveDoc(), first);
    EXPECT_EQ(StatusTextAfterIdle(), Expected(first));
    EXPECT_TRUE(MessagePane().startsWith("2 points, 1 shapes")) << MessagePane().toStdString();
}

} // namespace
