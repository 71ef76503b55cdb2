// Whether a modal window runs a loop of its own now (a dialog, a property sheet, a message
// box, a file, folder, colour or font chooser), as the toolkit's back end counts them. Code
// that must not take the program's windows away from under such a loop asks first.
#pragma once

#include <functional>

// FALSE without a back end that counts (the tests' scripted windows answer at once).
bool AfxInModalLoop();
void AfxSetModalLoopQuery(std::function<bool()> query);
