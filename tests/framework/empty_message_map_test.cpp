// A class whose map has no command entries of its own. This file is built
// with warnings as errors, so the map must also compile cleanly.
#include "platform/framework/cmd_target.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT ID_BASE_COMMAND = 41001;
constexpr UINT ID_NOBODYS_COMMAND = 41002;

class CBaseTarget : public CCmdTarget {
public:
    int m_nRuns = 0;
    afx_msg void OnBaseCommand() { ++m_nRuns; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_COMMAND(ID_BASE_COMMAND, &CBaseTarget::OnBaseCommand)
END_MESSAGE_MAP()

// No entries, as a frame that handles nothing but WM_CREATE has (window
// messages reach their virtual handlers directly).
class CEmptyMapTarget : public CBaseTarget {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEmptyMapTarget, CBaseTarget)
END_MESSAGE_MAP()

TEST(EmptyMessageMap, LeavesCommandsToTheBaseClassMap) {
    CEmptyMapTarget target;
    EXPECT_TRUE(target.OnCmdMsg(ID_BASE_COMMAND, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(target.m_nRuns, 1);
    EXPECT_FALSE(target.OnCmdMsg(ID_NOBODYS_COMMAND, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(target.m_nRuns, 1);
}

} // namespace
