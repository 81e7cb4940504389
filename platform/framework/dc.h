// CDC: a device context over a QPainter. Drawing code passes m_hDC to the
// GDI calls; the painter stays active for the CDC's whole life.
#pragma once

#include "platform/framework/types.h"
#include "platform/gdi/qpainter_dc.h"

class CDC {
public:
    CDC(QPainter& painter, BOOL bPrinting) : m_device(painter), m_bPrinting(bPrinting) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A print job or a print preview.
    BOOL IsPrinting() const { return m_bPrinting; }

private:
    QPainterDc m_device;
    BOOL m_bPrinting;

public:
    HDC m_hDC = &m_device;
};
