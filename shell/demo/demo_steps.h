// The demo's walk through QuilloMDI, run from inside the program's message
// loop so that every command takes the same route and guards as a user's.
#pragma once

#include <QDir>

// Runs the steps, reports each on standard output, and ends with Exit.
void RunDemoSteps(const QDir& out);
