#include "settings/SettingsSheets.h"

#include "frame/MainFrame.h"
#include "resources/VexoStrings.h"
#include "settings/PropertyColorDialog.h"
#include "settings/PropertyOtherDialog.h"
#include "settings/PropertyProjectDialog.h"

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
  pages.push_back(std::make_unique<CPropertyColorDialog>());
  pages.push_back(std::make_unique<CPropertyOtherDialog>());
  return sheetOf(IDS_ENVIRONMENT_SETTINGS, std::move(pages));
}

// Each page stores its own settings in its Apply; what the sheet ends with does not matter.
void CMainFrame::OnToolEnvironmentSettings() { BuildEnvironmentSheet().sheet->DoModal(); }
