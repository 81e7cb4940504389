// The transaction commands the document handles. Undo and Redo are the
// framework's standard Edit commands.
#pragma once

#include "platform/os/wintypes.h"

inline constexpr UINT ID_TXN_OPEN_LONG = 32785;
inline constexpr UINT ID_TXN_COMMIT = 32786;
inline constexpr UINT ID_TXN_CANCEL = 32787;
