// A stand-in for one of the debugger's windows that the commands refresh (the memory,
// watch and other windows are not built yet): one open window in the template slot the
// test names, for the test's scope, whose view counts its updates (in a status window's
// slot, its refreshes too).
#pragma once

#include "shell/NqBaseApp.h"

class CDocument;
class CFrameWnd;

class CountingWindow {
 public:
  CountingWindow(CNqBaseApp& app, CMultiDocTemplate*& slot);
  ~CountingWindow();
  CountingWindow(const CountingWindow&) = delete;
  CountingWindow& operator=(const CountingWindow&) = delete;

  CFrameWnd& frame() const { return *m_pFrame; }
  // The updates since the window opened, of every counting window together.
  int updates() const;
  // This window's own.
  int ownUpdates() const;

 private:
  CMultiDocTemplate*& m_slot;
  CFrameWnd* m_pFrame = nullptr;
  CDocument* m_pDoc = nullptr;
};
