// What the File menu's project commands and the closing of the main window share: the
// file dialogs of a project, the name completed with ".pnq", the profile's "ProjectFile"
// and the recent-file list kept in step with a successful read or write.
#pragma once

#include "platform/afx/CString.h"

class CNqBaseApp;

namespace project {

// ".pnq" appended to a name without an extension ("pnq" after a closing point).
CString WithProjectExtension(const CString& path);

// The Save As or Open dialog of a project; false when it was cancelled.
bool ChooseProjectFile(CNqBaseApp& app, bool open, CString* path);

// "ProjectFile" names the path and the recent-file list holds it.
void RememberProjectFile(CNqBaseApp& app, const CString& path);

// The default name of Save project when "ProjectFile" is empty.
CString DefaultProjectName(const CNqBaseApp& app, const CString& programName);

// "default.pnq" in the folder of the settings profile.
CString DefaultRunningProjectPath(const CNqBaseApp& app);

// File > Open project: 7029 first when a project is open, then the Open dialog and the read.
void OpenProjectCommand(CNqBaseApp& app);
// File > Save project: to "ProjectFile", or the default name when it is empty.
void SaveProjectCommand(CNqBaseApp& app);
// File > Save project as: the Save As dialog again while the chosen file is read-only.
void SaveProjectAsCommand(CNqBaseApp& app);
// A ".pnq" opened from the recent-file list or by name; true when it was read.
bool OpenProjectByName(CNqBaseApp& app, const CString& path);

// The project step of closing the main window of a debugging menu; false cancels the
// closing. While the target runs the project is written without a question (to
// "default.pnq" beside the profile when none is open); otherwise, with
// "SaveProjectAtExit", through SaveProjectOnExit, whose Cancel, cancelled file choice or
// failed write keep the window open; a run without windows saves nothing then.
bool SaveProjectAtClose(CNqBaseApp& app);

// The project of the command line, or "ProjectFile" with "ReloadProject"; false when
// start-up must fail. A start that resumed a running target defers the read to the first
// break (m_bProjectReadPending).
bool ReadProjectAtStart(CNqBaseApp& app);
// The deferred read at the first break after a resumed start; true when a project was read.
bool ReadPendingProject(CNqBaseApp& app);

}  // namespace project
