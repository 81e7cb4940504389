// The Print Setup dialog: the printer the next Print and Print Preview use,
// and its paper size and orientation, as Windows' Print Setup offers them.
// Printing to a PDF file stands beside the system's printers.
#pragma once

#include "platform/framework/types.h"

class QPrinter;
class QWidget;

// The resolution of a PDF file, a common printer's: the view's printout,
// five printer pixels to a screen pixel, then comes out about the size of
// the screen drawing.
inline constexpr int kAfxPdfResolution = 600;

// Shows the dialog modally over parent with pPrinter's settings. Accepted,
// the choices are set on pPrinter and TRUE is returned; cancelled, pPrinter
// is unchanged and FALSE is returned.
BOOL AfxDoPrintSetup(QPrinter* pPrinter, QWidget* parent);
