// Builds a dialog's window and controls from its template: dialog units
// of the template's font become pixels, as Windows converts them.
#pragma once

#include "platform/framework/resources.h"

#include <QSize>

class QDialog;
class QFont;
class QWidget;

// FALSE when a control's class is not one the framework makes.
bool AfxBuildDialog(const DialogResource& res, QDialog* dialog);

// Dialog units to pixels: x by a quarter of the font's average character
// width, y by an eighth of its height.
QSize AfxDialogBaseUnits(const QFont& font);

// The first descendant of parent that is control nID.
QWidget* AfxFindControl(QWidget* parent, UINT nID);
