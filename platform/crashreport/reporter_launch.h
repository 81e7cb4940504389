// Starting the reporter program after a fault: its arguments go to it as
// they are, one argv entry each, never through a shell.
#pragma once

// Starts program with argv (argv[0] included, null-terminated) in folder,
// in a session of its own so that it outlives the caller. Returns true once
// the program is running (its exec succeeded), false when it could not be
// started. Async-signal-safe.
bool StartReporter(const char* program, const char* const* argv, const char* folder);
