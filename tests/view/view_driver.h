// Drives the active document and view of a started program as its user
// does: mouse events on the view's widget, commands from menus, keys and
// buttons, and what the Edit menu and the status bar then show.
#pragma once

#include "drawing/quillo_doc.h"
#include "driver/program_driver.h"
#include "view/quillo_view.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <gtest/gtest.h>

// Starts the program once per process; each test sees the active document.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// Mouse events through the view's widget, under the program's fault guard.
void Press(QPoint at);
void MoveHeld(QPoint to);   // a move with the left button down
void MoveFree(QPoint to);   // a move with no button down
void Release(QPoint at);
void Click(QPoint at);
void Drag(QPoint from, QPoint to);

// A key pressed on the main window, as its accelerators see it.
void PressKey(int key, Qt::KeyboardModifiers modifiers);
// Opens the menu titled popup and chooses its item nID.
void ChooseMenuItem(const QString& popup, UINT nID);
// A click on the toolbar button of command nID.
void ClickButton(UINT nID);

struct ItemState {
    QString text;
    bool enabled;
    bool checked;
    friend bool operator==(const ItemState&, const ItemState&) = default;
};
std::ostream& operator<<(std::ostream& out, const ItemState& item);
// Item nID of the menu titled popup, read after opening the menu.
ItemState MenuItem(const QString& popup, UINT nID);
ItemState EditItem(UINT nID);

// The message pane after an idle update of the toolbar.
QString StatusTextAfterIdle();
QString MessagePane();

// What the active view shows now, and whether that is nothing at all.
QImage ViewPicture();
bool AllWhite(const QImage& image);

size_t ShapeCount();
size_t PointCount();
// The points of shape id, in the order of its point-id list.
std::vector<QPoint> ShapePoints(uint32_t id);
// Lets test failures name points.
void PrintTo(const QPoint& point, std::ostream* out);
