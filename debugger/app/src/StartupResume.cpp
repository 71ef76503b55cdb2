// A resumed run ("exitOnEmulation" = 1) stays in the running state with polling armed;
// the first break (the frame's polling) then loads the program again, keeping the
// emulator's code, and reads the project, as the pending flags ask. A target that
// stopped meanwhile (the on-chip emulator's start always stops it) gets both at once.
#include "StartupResume.h"

#include "frame/MainFrame.h"
#include "project/ProjectCommands.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"
#include "target/DeviceAreas.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr WORD kReloadKeepingCode = LOAD_SYMBOLS | LOAD_DEBUG_INFO | LOAD_CLEAR_SYMBOLS;  // 0x000E
constexpr WORD kFullLoad = 0x023F;

bool targetRuns(const CNqBaseApp& app) { return app.m_pExecCmd && (app.m_pExecCmd->m_wStatus & TARGET_RUNNING); }

void loadWholeCodeRange(CNqBaseApp& app, CMainFrame& frame, WORD options, BOOL keepSourceWindows) {
  app.m_wLoadOptions = options;
  if (frame.LoadProgramFile(app.m_strProgramFile, options, GetDclCodeAreaStart(), CCodeAddress(g_dwCodeEnd),
                            keepSourceWindows))
    app.m_bProgramLoaded = 1;
}

// The start-up's project read will run: the project argument, or the last project when
// the settings ask for it; "NOPNQ" reads none.
bool projectWillBeRead(CNqBaseApp& app) {
  if (app.m_bNoProject) return false;
  if (!app.m_strProjectFile.IsEmpty()) return true;
  return (app.m_dwProjectFlags & 0x08) && !ReadSetting(app, TextSetting::ProjectFile).IsEmpty();
}

void pollWhileRunning(CNqBaseApp& app, CMainFrame& frame) {
  app.m_bRunning = 1;
  app.EnableViewFrames(FALSE);
  frame.SetTimer(PollTimerId, PollRunningMs);
}

}  // namespace

bool ResumeOrLoadAtStart(CNqBaseApp& app, CMainFrame& frame) {
  const bool hasProgram = !app.m_strProgramFile.IsEmpty();
  bool stopped = true;
  if (app.m_bRunning) {
    app.m_bProjectReadPending = 1;
    app.m_bProgramReloadPending = 1;
    if (targetRuns(app)) {
      pollWhileRunning(app, frame);
      if (app.m_strProjectFile.IsEmpty()) app.m_strProjectFile = ReadSetting(app, TextSetting::ProjectFile);
      stopped = false;
    } else {
      app.m_bRunning = 0;
      if (hasProgram) {
        app.CheckProgramFileUnchanged(app.m_strProgramFile);
        loadWholeCodeRange(app, frame, kReloadKeepingCode, TRUE);
      }
      app.m_bProjectReadPending = 0;
      app.m_bProgramReloadPending = 0;
    }
  } else if (targetRuns(app)) {
    if (hasProgram) {
      app.m_bProgramReloadPending = 1;
      app.m_bProgramLoaded = 1;
    }
    if (!app.m_strProjectFile.IsEmpty() && !app.m_bNoProject) app.m_bProjectReadPending = 1;
    pollWhileRunning(app, frame);
    stopped = false;
  } else if (hasProgram) {
    // The source windows are the project's to open when one is read next.
    app.m_bProgramLoaded = 1;
    loadWholeCodeRange(app, frame, kFullLoad, projectWillBeRead(app));
  }
  return stopped;
}

bool ReadProjectOfEndedRun(CNqBaseApp& app, CMainFrame& frame) {
  if (!app.m_strProjectFile.IsEmpty() || app.m_bNoProject) {
    if (!project::ReadProjectAtStart(app)) return false;
  } else if (const CString path = ReadSetting(app, TextSetting::ProjectFile); !path.IsEmpty()) {
    if (app.ReadProjectFile(path, 0) == -1) return false;
  }
  // The exit trap is the closed run's only on this start: a later start would find it
  // stale, since only a close while running writes it.
  if (app.m_bProjectCurrent && (app.m_nIceType == 5 || app.m_nIceType == 7 || app.m_nIceType == 8)) {
    frame.RestoreExitTrapsFromProfile();
    frame.UndoExitTrapsOfResumedRun();
  }
  return true;
}
