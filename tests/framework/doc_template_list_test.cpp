// The application's document templates, walked by position in the order
// they were added.
#include "tests/framework/framework_fixture.h"

namespace {

// Adds document templates to the application and walks them by position, comparing the pointers
// that come back with those put in. Walk collects the whole list, and MakeTemplate builds MDI
// templates that differ only in their resource id.
class DocTemplateListTest : public FrameworkTest {
protected:
    std::vector<CDocTemplate*> Walk() const {
        std::vector<CDocTemplate*> seen;
        // GetNextDocTemplate moves pos on itself, so the loop has no step of its own; a null
        // position ends it.
        for (POSITION pos = m_app->GetFirstDocTemplatePosition(); pos;)
            seen.push_back(m_app->GetNextDocTemplate(pos));
        return seen;
    }
    CDocTemplate* MakeTemplate(UINT nIDResource) {
        return new CMultiDocTemplate(nIDResource, RUNTIME_CLASS(CTestDoc),
                                     RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView));
    }
};

TEST_F(DocTemplateListTest, NoTemplateGivesNoPosition) {
    EXPECT_EQ(m_app->GetFirstDocTemplatePosition(), nullptr);
}

TEST_F(DocTemplateListTest, EveryTemplateOnceInTheOrderAdded) {
    // The first and third share a resource id, so the comparison also shows that such templates
    // are kept apart.
    CDocTemplate* first = MakeTemplate(IDR_DOCTYPE);
    CDocTemplate* second = MakeTemplate(IDR_MAINFRAME);
    CDocTemplate* third = MakeTemplate(IDR_DOCTYPE);
    for (CDocTemplate* pTemplate : {first, second, third})
        m_app->AddDocTemplate(pTemplate);
    EXPECT_EQ(Walk(), (std::vector<CDocTemplate*>{first, second, third}));
}

} // namespace
