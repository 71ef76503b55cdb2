#include "frame/OutputBar.h"

#include <cctype>
#include <cstdio>

#include "frame/FileNames.h"
#include "frame/FontSettings.h"
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "frame/OstraIds.h"
#include "ostra/ProjectPaths.h"
#include "platform/ReplacingFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FocusWindow.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MenuPopup.h"
#include "resources/OstraStringIds.h"

using namespace ostra;

IMPLEMENT_DYNAMIC(CMyRichEditCtrl, CRichEditCtrl)
IMPLEMENT_DYNAMIC(COutputBar, CSizingControlBar)

// --- The jump grammar.

std::optional<JumpTarget> ParseJumpLine(const std::string& line) {
  const std::size_t open = line.find('(');
  const std::size_t close = line.find(')');
  if (open == std::string::npos || close == std::string::npos || close <= open + 1) return std::nullopt;
  const std::string digits = line.substr(open + 1, close - open - 1);
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  if (open == 0) return std::nullopt;
  if (line.find("Error") == std::string::npos && line.find("Warning") == std::string::npos) return std::nullopt;
  JumpTarget target{line.substr(0, open), 0};
  // A number too long for a line number is no line the editors can show.
  if (digits.size() > 9) return std::nullopt;
  target.line = std::stoi(digits);
  return target;
}

// --- The bar.

COutputBar::COutputBar() = default;

COutputBar::~COutputBar() = default;

BOOL COutputBar::CreateBar(CMainFrame* frame) {
  m_edit.m_pBar = this;
  m_edit.SetListener(this);
  m_edit.SetReadOnly(TRUE);
  SetContent(&m_edit);
  if (!Create(AfxLoadString(::IDS_OUTPUT_BAR_TITLE), frame, CSize{100, 300}, WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
              ids::kViewOutput))
    return FALSE;
  loadOutputSettings();
  return TRUE;
}

CMainFrame& COutputBar::frame() const { return *static_cast<CMainFrame*>(GetParentFrame()); }

void COutputBar::loadOutputSettings() {
  const OstraSettings& settings = GetOstraApp()->Settings();
  LOGFONT font;
  int points = 0;
  LoadFontSetting(settings, font, points);
  m_edit.SetFont(font);
  m_edit.SetTabWidth(settings.GetProfileInt(profile::kSettings, "Tab Size", 4));
}

void COutputBar::ApplyOutputFont() { loadOutputSettings(); }

void COutputBar::AppendText(const std::string& text) { m_edit.AppendText(text); }

void COutputBar::ClearOutput() { m_edit.SetText(""); }

std::string COutputBar::CurrentLine() const {
  std::size_t start = 0, end = 0;
  m_edit.GetSel(start, end);
  const int first = m_edit.LineFromChar(start);
  const int last = m_edit.LineFromChar(end);
  std::string text;
  for (int line = first; line <= last; ++line) text += (line > first ? "\n" : "") + m_edit.GetLine(line);
  return text;
}

int COutputBar::CaretLine() const {
  std::size_t start = 0, end = 0;
  m_edit.GetSel(start, end);
  return m_edit.LineFromChar(start) + 1;
}

void COutputBar::JumpToErrorLine() {
  const std::optional<JumpTarget> target = ParseJumpLine(CurrentLine());
  if (!target) return;
  const OstraProject& project = GetOstraApp()->Project();
  const std::string path =
      ResolveProjectPath(target->file, project.GetProjectFolder(), true).value_or(target->file);
  frame().TagJump(path.c_str(), target->line);
}

// --- Saving.

BOOL COutputBar::SaveToFile(const CString& name) {
  m_edit.m_strFileName = name;
  platform::ReplacingFile file;
  if (!file.open(name.str())) return FALSE;
  const std::string& text = m_edit.GetText();
  std::fwrite(text.data(), 1, text.size(), file.stream());
  return file.commit();
}

BOOL COutputBar::SaveMessagesAs() {
  // The extension is added here, in lower case, as the messages' own rule has it.
  CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, AfxLoadString(::IDS_FILTER_MESSAGES));
  const CString title = AfxLoadString(::IDS_SAVE_MESSAGES_TITLE);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return TRUE;
  if (SaveToFile(NameWithExtension(dialog.GetPathName(), "log"))) return TRUE;
  AfxMessageBox(AfxLoadString(::IDS_SAVE_FILE_FAILED), MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

BOOL COutputBar::SaveMessages() {
  if (m_edit.m_strFileName.IsEmpty()) return SaveMessagesAs();
  if (SaveToFile(m_edit.m_strFileName)) return TRUE;
  AfxMessageBox(AfxLoadString(::IDS_SAVE_FILE_FAILED), MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

// --- The pop-up menu.

void COutputBar::PreparePopupMenu(CMenu& menu) {
  menu.EnableMenuItem(ids::kOutputCopy, MF_BYCOMMAND | (m_edit.HasSelection() ? MF_ENABLED : MF_GRAYED));
  menu.EnableMenuItem(ids::kOutputJump, MF_BYCOMMAND | (IsJumpLine() ? MF_ENABLED : MF_GRAYED));
  menu.CheckMenuItem(ids::kDock, MF_BYCOMMAND | (IsFloating() ? MF_UNCHECKED : MF_CHECKED));
}

void COutputBar::ShowPopupMenu(CPoint screen) {
  CMenu menu;
  if (!LoadPopupMenu(ids::kMenuOutputPopup, 0, &menu)) return;
  PreparePopupMenu(menu);
  if (const UINT command = m_edit.TrackPopupMenu(menu, screen)) RunPopupCommand(command);
}

void COutputBar::RunPopupCommand(UINT id) {
  switch (id) {
    case ids::kOutputCopy: m_edit.Copy(); break;
    case ids::kOutputJump: JumpToErrorLine(); break;
    case ids::kOutputClear: ClearOutput(); break;
    case ids::kOutputSave: SaveMessagesAs(); break;
    case ids::kDock: ToggleDocking(); break;
    case ids::kOutputHide: frame().ShowControlBar(this, FALSE); break;
    default: break;
  }
}

void COutputBar::ToggleDocking() {
  if (!IsFloating()) {
    m_dwLastDockSide = GetDockSide();
    frame().FloatControlBar(this);
    return;
  }
  frame().DockControlBar(this, CBRS_ALIGN_BOTTOM);
}

BOOL COutputBar::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (nID != ids::kEditCopy && nID != ids::kEditSelectAll) return FALSE;
  if (nCode == CN_UPDATE_COMMAND_UI) {
    pCmdUI->Enable(nID == ids::kEditCopy ? m_edit.HasSelection() : m_edit.GetTextLength() > 0);
    return TRUE;
  }
  if (nID == ids::kEditCopy)
    m_edit.Copy();
  else
    m_edit.SelectAll();
  return TRUE;
}

// --- The control's reports.

BOOL COutputBar::OnEditKeyDown(UINT key, BYTE modifiers) {
  if (key == 0x1B) return TRUE;  // Escape
  if (modifiers == FCONTROL && key == 'A') {
    if (m_edit.GetTextLength() > 0) m_edit.SelectAll();
    return TRUE;
  }
  if (modifiers == FCONTROL && key == 'C') {
    m_edit.Copy();
    return TRUE;
  }
  return FALSE;
}

void COutputBar::OnEditEnter() { JumpToErrorLine(); }

void COutputBar::OnEditDoubleClick() { JumpToErrorLine(); }

void COutputBar::OnEditContextMenu(CPoint screen) {
  if (screen.x == -1 && screen.y == -1) screen = m_edit.ClientToScreen(CPoint(2, 2));
  ShowPopupMenu(screen);
}

void COutputBar::OnEditFocus() { AfxSetFocusWindow(&m_edit); }

// --- Builds.

BOOL COutputBar::StartBuild(build::StepContext context, const std::string& projectPath, const std::string& source,
                            build::BuildEngine::Plan plan) {
  if (IsBuilding()) return FALSE;
  // The last build's engine is gone with its worker; what it said is in the window.
  m_pEngine = std::make_unique<build::BuildEngine>(GetOstraApp()->Settings(), std::move(context));
  m_pending.clear();
  frame().ShowOutputBar();
  ClearOutput();
  const bool started = source.empty() ? m_pEngine->StartBuildProject(projectPath, std::move(plan))
                       : PathKey(source).ends_with(".c") ? m_pEngine->StartBuildCFile(projectPath, source, std::move(plan))
                                                         : m_pEngine->StartBuildAsmFile(projectPath, source, std::move(plan));
  // A build that never started sends no end.
  m_bEndShown = !started;
  return started;
}

void COutputBar::CancelBuild() {
  if (m_pEngine) m_pEngine->CancelBuild();
}

BOOL COutputBar::DrainBuild() {
  if (!m_pEngine || m_bDraining) return FALSE;
  m_bDraining = TRUE;
  for (build::BuildEvent& event : m_pEngine->TakeEvents()) m_pending.push_back(std::move(event));
  std::size_t shown = 0;
  BOOL ended = FALSE;
  while (!m_pending.empty() && !ended && shown < kTextPerTurn) {
    build::BuildEvent& event = m_pending.front();
    if (event.kind == build::BuildEvent::Text) {
      // A long text goes a piece at a time, cut after a line where one is near.
      std::size_t take = std::min(event.text.size(), kTextPerTurn - shown);
      if (take < event.text.size()) {
        const std::size_t line = event.text.rfind('\n', take);
        if (line != std::string::npos && line > 0) take = line + 1;
      }
      AppendText(event.text.substr(0, take));
      shown += take;
      if (take < event.text.size()) {
        event.text.erase(0, take);
        continue;
      }
    } else if (event.kind == build::BuildEvent::Message) {
      AfxMessageBox(event.text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    } else {
      ended = m_bEndShown = TRUE;
    }
    m_pending.pop_front();
  }
  m_bDraining = FALSE;
  return ended;
}
