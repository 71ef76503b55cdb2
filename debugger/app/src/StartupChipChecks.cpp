#include "StartupChipChecks.h"

#include <cctype>
#include <cstdio>

#include "files/ChipDialogs.h"
#include "files/TargetSetup.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"
#include "target/TargetConnection.h"

namespace {

constexpr UINT kErrorStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr int kSetupFrame = 107;

// The names of the emulators that carry the J5 core on chip or in the pod of the newer
// in-circuit emulators; kind 3 (the option of the older in-circuit emulator) never has one.
constexpr const char* kOnChipNames[] = {"J5-Qov", "Type-1", "Type-2", "Vamro", "Belvoran", "Pv.J5ICE", "Pv.W27ICE"};

bool isOnChipName(const std::string& name) {
  for (const char* known : kOnChipNames)
    if (name == known) return true;
  return false;
}

int targetClassOf(int kind) {
  switch (kind) {
    case 4: return 3;
    case 5: return 4;
    case 7: return 5;
    case 8: return 6;
    default: return 2;
  }
}

const std::string& emulatorChip() { return g_astrIceInfo[1].str(); }

// Without a display the chip cannot be chosen again: start-up ends as the dialog's
// Cancel would.
void noChipDialog() {
  std::fprintf(stderr, "Vexo: the target chip dialog cannot be shown; change TargetMCUName in vexo.ini.\n");
}

void showChipWrong(CNqBaseApp& app, const std::string& reported) {
  std::string text = app.LoadResourceString(IDS_TARGET_CHIP_WRONG).str();
  text += "\n  Emulator : " + reported;
  app.ShowMessage(text.c_str(), MB_ICONSTOP, kNoHelp);
}

// The chip the target information names by its ID, or without one the chosen chip's
// digits, against what the emulator reported.
bool onChipMatches(const CNqBaseApp& app) {
  const DWORD id = app.m_dwTrgTargetId[0];
  if (id == 0) return ChipDigitsOf(app.m_strTargetMcuName.str()) == emulatorChip();
  if (app.m_nChipHigh != (id >> 24)) return false;
  for (int i = 0; i < 4; ++i)
    if (app.m_anChipDigits[i] != ((id >> (12 - 4 * i)) & 0xF)) return false;
  return true;
}

void reportOnChipMismatch(CNqBaseApp& app) {
  const bool noId = app.m_dwTrgTargetId[0] == 0;
  if (noId && emulatorChip().empty() && app.m_nIceType != 5) {
    app.ShowMessageId(IDS_UPDATE_DEVICE_INFORMATION, MB_ICONSTOP, kNoHelp);
    return;
  }
  std::string reported = emulatorChip();
  if (reported.empty())
    reported = platform::format("Kvxxx%1X%1X%1X", app.m_anChipDigits[0], app.m_anChipDigits[1], app.m_anChipDigits[2]);
  showChipWrong(app, reported);
}

bool isAbsProgram(const std::string& path) {
  const std::size_t dot = platform::extensionDot(path);
  return dot != std::string::npos && platform::equalsNoCase(path.substr(dot), ".abs");
}

// A digit, a point and two digits ("2.00").
bool firmwareVersionWellFormed(const std::string& v) {
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  return v.size() == 4 && digit(v[0]) && v[1] == '.' && digit(v[2]) && digit(v[3]);
}

}  // namespace

std::string ChipDigitsOf(const std::string& chipName) {
  std::string digits;
  for (char c : chipName)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  if (!chipName.empty() && !std::isdigit(static_cast<unsigned char>(chipName.back()))) digits += chipName.back();
  return digits;
}

void TakeEmulatorIdentity(CNqBaseApp& app) {
  app.m_wIceCode = app.m_nDebugMode == 1 ? 4 : g_wIceInfoFirst;
  app.m_wTcdVersion = g_wIceInfoSecond;
  app.m_strTcdFile = CString("M" + emulatorChip() + ".tcd");
  app.m_strIceName = g_astrIceInfo[0];
  WriteSetting(app, TextSetting::IceName, app.m_strIceName);
  const std::string name = app.m_strIceName.str();
  const bool podEmulator = name.find("Pv.41xxx") != std::string::npos;
  app.m_nTargetClass = podEmulator || app.m_nDebugMode == 1 ? 1 : targetClassOf(app.m_nIceType);
}

BOOL CheckEmulatorName(CNqBaseApp& app) {
  const std::string name = app.m_strIceName.str();
  const bool refused = isOnChipName(name) ? app.m_nIceType == 3 : app.m_nIceType != 3 && app.m_nIceType != 4;
  if (refused) {
    app.ShowMessageId(IDS_ILLEGAL_EMULATOR_TYPE, kErrorStyle, kNoHelp);
    return FALSE;
  }
  if (app.m_nIceType == 3) app.m_strIceName = "Pv. ICE";
  app.m_strHardwareVersion = g_astrIceInfo[2];
  return TRUE;
}

BOOL ChooseTargetChipAgain(CNqBaseApp& app) {
  if (!TargetChipDialogAvailable()) {
    noChipDialog();
    return FALSE;
  }
  CString chosen;
  if (RunTargetChipDialog(emulatorChip().c_str(), &chosen) != IDOK) return FALSE;
  app.m_strTargetMcuName = chosen;
  WriteSetting(app, TextSetting::TargetMCUName, chosen);
  return TRUE;
}

BOOL CheckTargetInformationChoosingChip(CNqBaseApp& app) {
  while (!app.CheckTargetInformation())
    if (!ChooseTargetChipAgain(app)) return FALSE;
  return TRUE;
}

BOOL CheckInCircuitChip(CNqBaseApp& app, BOOL dialogAsked) {
  if (app.m_nIceType != 2 && app.m_nIceType != 3) return TRUE;
  if (app.m_nFrameResourceId == kSetupFrame) return TRUE;
  if (!dialogAsked) {
    // Without the settings dialog the chip is asked for, though not with "/NTD", nor
    // for an ".abs" program when "OpenTargetDialog" is 1.
    if (app.m_bNoTargetDialog ||
        (ReadSetting(app, IntSetting::OpenTargetDialog) == 1 && isAbsProgram(app.m_strProgramFile.str())))
      return TRUE;
    if (TargetChipDialogAvailable() && !ChooseTargetChipAgain(app)) return FALSE;
  }
  while (app.m_nDebugMode == 0 && ChipDigitsOf(app.m_strTargetMcuName.str()) != emulatorChip()) {
    showChipWrong(app, emulatorChip());
    if (!ChooseTargetChipAgain(app)) return FALSE;
  }
  return TRUE;
}

BOOL IdentifyOnChipTarget(CNqBaseApp& app) {
  if (!firmwareVersionWellFormed(app.m_strFirmwareVersion.str())) {
    app.ShowMessageId(IDS_FIRMWARE_VERSION_ERROR, kErrorStyle, kNoHelp);
    return FALSE;
  }
  if (!app.DecodeChipInformation()) return FALSE;
  while (!onChipMatches(app)) {
    reportOnChipMismatch(app);
    if (!ChooseTargetChipAgain(app) || !app.CheckTargetInformation() || !app.DecodeChipInformation()) return FALSE;
  }
  if (app.m_nFrameResourceId != kSetupFrame) WriteSetting(app, TextSetting::TargetMCUName, app.m_strTargetMcuName);
  return TRUE;
}

BOOL CheckRomInformation(CNqBaseApp& app) {
  if (app.m_nIceType != 5) return TRUE;
  const DWORD attribute = app.m_dwChipFlags & 0xF;
  if (attribute == 0 || (attribute & 0x8)) {
    app.ShowMessageId(IDS_ROM_INFORMATION_ERROR, kErrorStyle, kNoHelp);
    return FALSE;
  }
  if (attribute & 0x4) app.ShowMessageId(IDS_MASK_ROM_INCLUDED, MB_ICONEXCLAMATION | MB_SYSTEMMODAL, kNoHelp);
  return TRUE;
}

BOOL SetUpFlashGeometry(CNqBaseApp& app) {
  const DWORD blockSize = app.m_nBlockSizeCount > 0 ? app.m_pdwBlockSizes[0] : 0;
  const DWORD flashBytes = app.m_nFlashBlocks * blockSize;
  app.m_dwFlashBlockSize = blockSize;
  app.m_dwFlashEnd = flashBytes - 1;
  app.m_dwLastBlockStart = app.m_dwFlashEnd - blockSize + 1;
  g_dwKeepAddress = app.m_wKeepSize == 0 ? 0 : flashBytes - app.m_wKeepOffset - 16;
  app.m_bMaskRomTarget = app.m_bMaskRomFlag == 1;
  SendTargetInformation(app);
  return app.m_nIceType != 5 || app.CheckSecurityId();
}
