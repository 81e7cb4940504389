// QuilloMDI shows its own menu while no document is open.
#include "platform/framework/standard_ids.h"
#include "tests/shell/expected_ui.h"
#include "tests/shell/started_app.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

TEST(MdiFrameMenu, SwitchesTo128WithoutDocumentsAndBackTo129WithOne) {
    ASSERT_TRUE(StartApp());
    SendCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(OpenDocuments().empty());
    EXPECT_EQ(ReadMenuBar(), WithRecentFiles(ExpectedFrameMenu()));
    // Close has nothing to close.
    EXPECT_FALSE(MenuAction(MenuBarPopup("&File"), ID_FILE_CLOSE)->isEnabled());

    SendCommand(ID_FILE_NEW);
    ASSERT_EQ(OpenDocuments().size(), 1u);
    EXPECT_EQ(ReadMenuBar(), WithRecentFiles(ExpectedDocumentMenu()));
}

} // namespace
