// The one boundary between toolkit events and the framework: every event handler runs
// the framework's code through SafeCall, which turns an exception into the application's
// exception handling and an orderly end of the program.
#pragma once

#include <functional>

class CFrameWnd;
class CWindowBackend;
class wxWindow;

void SafeCall(const std::function<void()>& action);

// The native window of a frame, or null while it has none.
wxWindow* NativeFrameWindow(const CFrameWnd* frame);

// The back end that makes toolkit windows.
CWindowBackend& ToolkitWindowBackend();
