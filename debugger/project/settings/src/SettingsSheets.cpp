#include "settings/SettingsSheets.h"

#include "frame/MainFrame.h"
#include "resources/VexoStrings.h"
#include "frame/ViewFrames.h"
#include "settings/PropertyBaudrateDialog.h"
#include "settings/PropertyClockDialog.h"
#include "settings/PropertyColorDialog.h"
#include "settings/PropertyDirectryDialog.h"
#include "settings/PropertyMmapDialog.h"
#include "settings/PropertyOtherDialog.h"
#include "settings/PropertyProjectDialog.h"
#include "settings/PropertyResetDialog.h"
#include "settings/PropertyRunPrgDialog.h"
#include "settings/PropertySimDialog.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"
#include "target/TargetSettingCommand.h"

namespace {

SettingsSheet sheetOf(UINT captionId, std::vector<std::unique_ptr<CPropertyPage>> pages) {
  SettingsSheet built{std::move(pages), std::make_unique<CPropertySheet>(captionId)};
  for (auto& page : built.pages) built.sheet->AddPage(page.get());
  return built;
}

}  // namespace

SettingsSheet BuildEnvironmentSheet() {
  std::vector<std::unique_ptr<CPropertyPage>> pages;
  pages.push_back(std::make_unique<CPropertyProjectDialog>());
  pages.push_back(std::make_unique<CPropertyBaudrateDialog>());
  pages.push_back(std::make_unique<CPropertyDirectryDialog>());
  pages.push_back(std::make_unique<CPropertyColorDialog>());
  pages.push_back(std::make_unique<CPropertyOtherDialog>());
  return sheetOf(IDS_ENVIRONMENT_SETTINGS, std::move(pages));
}

namespace {

bool onChipKind(int kind) { return kind == 5 || kind == 7 || kind == 8; }

bool clockChoosable(CNqBaseApp& app) {
  if (onChipKind(app.m_nIceType) || !app.m_pSettingCmd) return false;
  const BYTE oscillator = app.m_pSettingCmd->GetOscillator();
  const BYTE xtClock = app.m_pSettingCmd->GetXtClock();
  return oscillator < 2 || xtClock < 2;
}

// The maps as the target holds them again, after a sheet whose edits were not all sent.
void readMapsFromTarget(CNqBaseApp& app) {
  if (app.m_pCodeMem && app.m_pCodeMem->GetMemMap()) app.m_pCodeMem->GetMemMap()->ReadFromTarget();
  if (app.m_pDataMem && app.m_pDataMem->GetMemMap()) app.m_pDataMem->GetMemMap()->ReadFromTarget();
  if (app.m_pGeneralMem && app.m_pGeneralMem->GetMemMap()) app.m_pGeneralMem->GetMemMap()->ReadFromTarget();
}

}  // namespace

SettingsSheet BuildOperationSheet() {
  CNqBaseApp& app = *GetNqBaseApp();
  std::vector<std::unique_ptr<CPropertyPage>> pages;
  if (!onChipKind(app.m_nIceType)) pages.push_back(std::make_unique<CPropertyMmapDialog>());
  if (clockChoosable(app)) pages.push_back(std::make_unique<CPropertyClockDialog>());
  if (app.m_bHasTrace || app.m_bHasUserReset) pages.push_back(std::make_unique<CPropertyResetDialog>());
  if (app.m_nIceType == 4) pages.push_back(std::make_unique<CPropertySimDialog>());
  if (app.m_nIceType == 7 || app.m_nIceType == 8) {
    auto action = std::make_unique<CPropertyRunPrgDialog>();
    action->m_bClearTimerOnRun = app.m_bClearTimerOnRun;
    pages.push_back(std::move(action));
  }
  return sheetOf(IDS_OPERATION_SETTINGS, std::move(pages));
}

// Each page stores its own settings in its Apply; what the sheet ends with does not matter.
void CMainFrame::OnToolEnvironmentSettings() { BuildEnvironmentSheet().sheet->DoModal(); }

void CMainFrame::OnToolOperationSettings() {
  CNqBaseApp& app = *GetNqBaseApp();
  SettingsSheet built = BuildOperationSheet();
  if (built.pages.empty()) return;
  const INT_PTR result = built.sheet->DoModal();
  if (onChipKind(app.m_nIceType)) {
    if (result == IDOK) UpdateDocumentsOf({g_pSourceTemplate, g_pDasmTemplate});
  } else if (result != IDOK) {
    readMapsFromTarget(app);
  }
}
