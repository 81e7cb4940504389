// The widget of a CView: paints through the view and delivers mouse
// messages the way Windows does without mouse capture.
#pragma once

#include <QWidget>

class CView;

class ViewWidget : public QWidget {
public:
    ViewWidget(CView* pView, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    CView* View() const;
    // Qt keeps sending a pressed button's moves and release to the widget
    // it was pressed in; Windows without capture sends only those over the
    // client area.
    bool InClientArea(QMouseEvent* event) const;
};
