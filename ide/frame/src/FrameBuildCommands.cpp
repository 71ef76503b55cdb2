// The build and debug commands as the user starts them: the tool checks, the rebuild
// offer, the save questions, the build handed to the output bar, Clean, Cancel build,
// Debug and what follows the end of every build.
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "frame/OstraIds.h"
#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildCommands.h"
#include "ostra/build/BuildMessages.h"
#include "ostra/build/BuildPlan.h"
#include "ostra/build/ProjectBuildLock.h"
#include "platform/Path.h"
#include "resources/OstraStringIds.h"

using namespace ostra;
using namespace ostra::build;

namespace {

void toolNotFound(const std::string& path) {
  AfxMessageBox(BuildMessageText(build::IDS_TOOL_NOT_FOUND, path).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The lock of the project's build across programs, held from a build's start to its end.
ProjectBuildLock& buildLock() {
  // Made at the first call and kept until the program ends, so startBuild and OnBuildEnd work on
  // the same lock.
  static ProjectBuildLock lock;
  return lock;
}

}  // namespace

// Tells the user about a missing tool itself, so a caller only has to give up on FALSE.
BOOL CMainFrame::toolExists(const char* tool, const std::string& folder) {
  const std::string path = platform::joinPath(folder, tool);
  if (platform::isRegularFile(path)) return TRUE;
  toolNotFound(path);
  return FALSE;
}

// The common start of the three builds: kind 0 is the whole project, 1 a C file, any other value
// an assembler file. The lock is taken first and, once the build runs, stays held until OnBuildEnd
// gives it back.
BOOL CMainFrame::startBuild(int kind, const std::string& source) {
  OstraProject& project = Project();
  const std::string projectPath = project.m_strProjectPath.str();
  // Another program building the same project would write the same files.
  if (buildLock().Take(projectPath) == ProjectBuildLock::Outcome::HeldElsewhere) {
    AfxMessageBox(BuildMessageText(build::IDS_PROJECT_BUILDING, projectPath).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  StepContext context{project.GetProjectFolder(), ReadToolFolders(App().Settings()), InheritedEnvironment()};
  BuildEngine::Plan plan;
  // A plan maker that has been set replaces the usual steps entirely.
  if (m_makePlan) {
    plan = m_makePlan(kind, source);
  } else {
    // kind and source are copied into the plan, but the project is held by reference: the project
    // object has to outlive the plan.
    plan = [&project, kind, source](BuildEngine& engine) {
      BuildPlan steps(project, engine);
      return kind == 0 ? steps.BuildProject() : kind == 1 ? steps.BuildCFile(source) : steps.BuildAsmFile(source);
    };
  }
  // If the build doesn't start, the lock is given back here: the poll timer isn't running yet, so
  // no end message would come to release it.
  if (!m_wndOutputBar.StartBuild(std::move(context), projectPath, kind == 0 ? std::string() : source, std::move(plan))) {
    buildLock().Release();
    return FALSE;
  }
  // From here on OnTimer drains the build and sends the message that leads to OnBuildEnd.
  SetTimer(ids::kBuildPollTimer, ids::kBuildPollMs);
  return TRUE;
}

// The checks go from the tools to the questions. A missing tool ends the command, a target set
// that can't be found only brings a warning, and a refusal in OfferRebuild or
// SaveModifiedDocuments stops before the lock is touched.
void CMainFrame::Build() {
  OstraProject& project = Project();
  const std::string missing = MissingBuildTool(project, ReadToolFolders(App().Settings()));
  if (!missing.empty()) {
    toolNotFound(missing);
    return;
  }
  if (!project.m_targetSets.Find(project.m_strTargetSetName))
    AfxMessageBox(BuildMessageText(build::IDS_TARGET_OPTIONS_MISSING, project.m_strTargetSetName.str()).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
  if (!OfferRebuild(project)) return;
  if (!SaveModifiedDocuments(TRUE)) return;
  startBuild(0, {});
}

void CMainFrame::OnProjectRebuild() {
  Clean(FALSE);
  Project().m_bOptionsChanged = false;
  Build();
}

// report does two things: it empties the output bar first, and it is passed on to the cleaning
// itself. OnProjectRebuild passes FALSE and so keeps the text already there.
void CMainFrame::Clean(BOOL report) {
  if (report) m_wndOutputBar.ClearOutput();
  build::Clean(Project(), [this](const std::string& text) { m_wndOutputBar.AppendText(text); }, report != 0);
}

void CMainFrame::OnProjectCancelBuild() { m_wndOutputBar.CancelBuild(); }

void CMainFrame::OnProjectDebug() {
  if (FindDebugger(App().Settings()).empty()) {
    toolNotFound(platform::joinPath(App().Settings().ReadToolSetting("Vexo", "ExePath"), "Vexo"));
    return;
  }
  // Nothing is debugged yet: OnBuildEnd looks at this flag once the build is over.
  m_bDebugAfterBuild = TRUE;
  Build();
}

// Checks just the compiler, where Build asks MissingBuildTool about the project.
BOOL CMainFrame::CompileFile(const CString& relativePath) {
  if (!toolExists("Tarn", ReadToolFolders(App().Settings()).compilerFolder)) return FALSE;
  return startBuild(1, relativePath.str());
}

BOOL CMainFrame::AssembleFile(const CString& relativePath) {
  if (!toolExists("Kasmo", ReadToolFolders(App().Settings()).toolFolder)) return FALSE;
  return startBuild(2, relativePath.str());
}

// The focus decides what is built: an editor view goes to BuildSelectedView, a file in the tree is
// handled here, and with the output bar or nothing focused the command does nothing.
void CMainFrame::BuildSelectedFile() {
  const FocusKind focus = GetFocusKind();
  if (focus == FocusKind::None || focus == FocusKind::Output) return;
  if (focus != FocusKind::Tree) {
    BuildSelectedView();
    return;
  }
  const TreeItemInfo* info = m_wndTreeBar.SelectedInfo();
  if (!info || !info->fileItem) return;
  // The extension is tested on PathKey's result, while the builds below get the item's key
  // unchanged. "main.c" goes to the compiler and "start.asm" to the assembler; "main.h" ends in
  // the message.
  const std::string name = PathKey(info->key.str());
  const bool isC = name.ends_with(".c");
  if (!isC && !name.ends_with(".asm")) {
    AfxMessageBox(FillMessageArguments(AfxLoadString(::IDS_NO_TOOL_FOR_EXTENSION).str(), name, {}).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!SaveDocumentsOn(info->key, isC)) return;
  if (!SaveModifiedDocuments(FALSE)) return;
  if (isC)
    CompileFile(info->key);
  else
    AssembleFile(info->key);
}

LRESULT CMainFrame::OnBuildEnd(WPARAM, LPARAM) {
  // Released before the tree and the documents are brought up to date, so another program can
  // build the project without waiting for that.
  buildLock().Release();
  // The dependency scan changed the include files: the tree shows them now.
  m_wndTreeBar.Refresh();
  ReloadChangedDocuments();
  BuildEngine* engine = m_wndOutputBar.Engine();
  // The debugger starts only if it was asked for, an engine exists and DebugAllowedAfterBuild
  // agrees, which is also told whether the build was cancelled.
  if (m_bDebugAfterBuild && engine && DebugAllowedAfterBuild(*engine, engine->CancelRequested())) {
    const std::string debugger = FindDebugger(App().Settings());
    StartDebugger(Project(), debugger,
                  m_startDebugger ? m_startDebugger : [](const std::vector<std::string>& args, const std::string& folder) {
                    return StartDetachedProgram(args, folder);
                  });
  }
  // Cleared whether or not the debugger started, so that the next plain build doesn't bring it up.
  m_bDebugAfterBuild = FALSE;
  // After a logged build the messages' file is the log.
  const OstraSettings& settings = App().Settings();
  if (settings.GetProfileInt(profile::kSettings, profile::kBuildLog, 0) != 0)
    if (std::optional<std::string> log = GetBuildLogPath(settings.GetProfileString(profile::kSettings, profile::kBuildLogPath),
                                                         Project().m_strProjectPath.str(), Project().GetProjectFolder()))
      m_wndOutputBar.Edit().m_strFileName = log->c_str();
  return 0;
}
