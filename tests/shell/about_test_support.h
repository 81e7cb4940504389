// Opens the program's About box through its command and lets a check look at
// it before a key ends it.
#pragma once

#include <functional>

class QWidget;

// Runs the About command; check sees the box, then key is pressed on it.
// Returns how many modal windows appeared; the command has returned.
int RunAboutBox(const std::function<void(QWidget*)>& check, int key);
