// The guards around the program's two entry points. Each program decides what
// becomes of a fault that the engine passes on.
#pragma once

#include <functional>

enum class EntryPoint { InitInstance, Run };

// The value of call(), or 0 when a fault ended it.
int GuardEntryPoint(EntryPoint entry, const std::function<int()>& call);
