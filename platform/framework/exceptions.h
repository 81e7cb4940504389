// C++ exceptions thrown inside event handlers never cross Qt's frames:
// where the framework dispatches (events, idle time) it offers them to the
// thread's structured-exception guards with the thrower's caller frames
// still on the stack; with no guard open the program ends, as it would for
// an uncaught exception.
#pragma once

// Call inside a catch block.
[[noreturn]] void AfxDeliverCurrentException();
