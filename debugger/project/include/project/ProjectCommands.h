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

}  // namespace project
