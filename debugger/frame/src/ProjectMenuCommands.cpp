// The File menu's project commands.
#include "frame/MainFrame.h"
#include "project/ProjectCommands.h"
#include "shell/NqBaseApp.h"

void CMainFrame::OnFileOpenProject() { project::OpenProjectCommand(*GetNqBaseApp()); }
void CMainFrame::OnFileSaveProject() { project::SaveProjectCommand(*GetNqBaseApp()); }
void CMainFrame::OnFileSaveProjectAs() { project::SaveProjectAsCommand(*GetNqBaseApp()); }
