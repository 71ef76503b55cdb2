// Vexo without a display: a macro script named on the command line runs with no window.
// Start-up runs as usual on window objects without native windows, answering its
// questions with their default buttons and writing its messages to standard error; the
// log goes to standard output as it grows; the script runs once start-up is done.
#pragma once

#include <string>
#include <vector>

class CVexoApp;

// True when neither DISPLAY nor WAYLAND_DISPLAY names a display.
bool NoDisplayNamed();
// True when the command line names a macro script.
bool CommandLineNamesMacro(CVexoApp& app, const std::vector<std::string>& args);
// The whole run, beside any other Vexo of the user; the exit status: 0 the script ran to
// its end or EXIT, 1 it did not start (start-up failed, or the script could not be read
// or parsed), 2 it ended on an expression error, the nesting bound or a stop, 3 it ran to
// its end or EXIT but a command reported an error.
int RunWindowless(CVexoApp& app);
