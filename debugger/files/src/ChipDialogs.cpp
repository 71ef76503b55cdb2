#include "files/ChipDialogs.h"

#include <cstdlib>

namespace {
TargetChipDialogRunner g_runTargetChipDialog;
SecurityIdDialogRunner g_runSecurityIdDialog;
}  // namespace

void SetTargetChipDialogRunner(TargetChipDialogRunner runner) { g_runTargetChipDialog = std::move(runner); }

bool TargetChipDialogAvailable() { return static_cast<bool>(g_runTargetChipDialog); }

int RunTargetChipDialog(const CString& initial, CString* chosen) {
  return g_runTargetChipDialog ? g_runTargetChipDialog(initial, chosen) : IDCANCEL;
}

void SetSecurityIdDialogRunner(SecurityIdDialogRunner runner) { g_runSecurityIdDialog = std::move(runner); }

bool SecurityIdDialogAvailable() { return static_cast<bool>(g_runSecurityIdDialog); }

SecurityIdAnswer RunSecurityIdDialog() { return g_runSecurityIdDialog ? g_runSecurityIdDialog() : SecurityIdAnswer{}; }

int TakeSecurityIdWords(const std::array<CString, kSecurityIdFields>& texts, WORD* words) {
  int count = 0;
  for (const CString& text : texts) {
    if (text.IsEmpty() || text.str().find(' ') != std::string::npos) break;
    words[count++] = static_cast<WORD>(std::strtoul(text.GetString(), nullptr, 16));
  }
  return count;
}
