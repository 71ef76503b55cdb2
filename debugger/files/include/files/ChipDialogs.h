// What start-up needs of the "Select target chip" and "Security ID checking" dialogs: run
// one, then read the answer. The program installs them where a window can be made;
// without them the chip cannot be chosen again, and a protected chip cannot be opened.
#pragma once

#include <array>
#include <functional>

#include "platform/afx/CString.h"
#include "platform/ui/UiService.h"

// "Select target chip" with the entry that begins with the initial name preselected:
// IDOK with the chosen (or typed) name, or IDCANCEL.
using TargetChipDialogRunner = std::function<int(const CString& initial, CString* chosen)>;
void SetTargetChipDialogRunner(TargetChipDialogRunner runner);
bool TargetChipDialogAvailable();
// IDCANCEL when no dialog is installed.
int RunTargetChipDialog(const CString& initial, CString* chosen);

constexpr int kSecurityIdFields = 12;
// The answer of "Security ID checking": IDOK or IDCANCEL, the choice (0 the ID of the
// texts, 1 erase the flash and its security setting) and the texts of the twelve fields,
// four characters each ("    " for a field left empty).
struct SecurityIdAnswer {
  int result = IDCANCEL;
  int choice = 0;
  std::array<CString, kSecurityIdFields> texts;
};
using SecurityIdDialogRunner = std::function<SecurityIdAnswer()>;
void SetSecurityIdDialogRunner(SecurityIdDialogRunner runner);
bool SecurityIdDialogAvailable();
// A cancelled answer when no dialog is installed.
SecurityIdAnswer RunSecurityIdDialog();

// The ID words of the texts: from the left up to the first text that holds a blank, each
// read as hexadecimal; how many were taken.
int TakeSecurityIdWords(const std::array<CString, kSecurityIdFields>& texts, WORD* words);
