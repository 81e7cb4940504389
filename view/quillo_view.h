// CQuilloView: the view of a drawing. It paints nothing yet.
#pragma once

#include "platform/framework/view.h"

class CQuilloView : public CView {
    DECLARE_DYNCREATE(CQuilloView)

public:
    void OnDraw(CDC* pDC) override;
};
