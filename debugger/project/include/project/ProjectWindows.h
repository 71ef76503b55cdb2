// The first step of reading a project: the windows that its records restore are closed
// (the log window only hidden), so that the file alone decides what is open afterwards.
#pragma once

class CNqBaseApp;

namespace project {

void CloseProjectWindows(CNqBaseApp& app);

}  // namespace project
