// The widgets of frames: closing asks the frame (which may refuse), and
// dropped files go to the frame.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>

class FrameWindow : public QMainWindow {
public:
    using QMainWindow::QMainWindow;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class MdiChildWindow : public QMdiSubWindow {
public:
    MdiChildWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
};
