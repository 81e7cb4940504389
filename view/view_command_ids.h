// The commands the view handles.
#pragma once

#include "platform/os/wintypes.h"

inline constexpr UINT ID_STRESS_MANY_TXNS = 32771;
inline constexpr UINT ID_STRESS_ONE_TXN = 32772;
// The five insertion commands, in the order of the kinds they choose.
inline constexpr UINT ID_INSERT_LINE = 32773;
inline constexpr UINT ID_INSERT_SPLINE = 32774;
inline constexpr UINT ID_INSERT_RECTANGLE = 32775;
inline constexpr UINT ID_INSERT_CIRCLE = 32776;
inline constexpr UINT ID_INSERT_ELLIPSE = 32777;
inline constexpr UINT ID_VIEW_DRAW_OBJECTS = 32783;
