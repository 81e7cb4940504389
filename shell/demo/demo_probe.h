// What the demo reads off QuilloMDI's main frame after each step, as a user
// would read it. The program itself is found and driven through the program
// driver.
#pragma once

#include <QString>

// The message pane after idle processing (which sends the status text),
// and the Undo and Redo items as the opened Edit menu shows them.
QString StateLine();
