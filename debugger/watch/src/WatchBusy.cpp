#include "watch/WatchBusy.h"

#include "shell/NqBaseApp.h"

bool WatchTargetBusy() {
  const CNqBaseApp* app = GetNqBaseApp();
  return app && (app->m_bRunning || app->m_bStepping || app->m_bBusy);
}
