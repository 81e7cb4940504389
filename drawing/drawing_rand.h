// The drawing's random generator: the sequence the program's runtime library
// gives when never seeded, so every run draws the same ids and stress shapes.
#pragma once

// Next value, 0 to 32767. One state per thread, starting at 1. The C
// library's rand is never used: its sequence differs.
int DrawingRand();
