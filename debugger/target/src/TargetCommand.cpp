// The result check. A disconnected target (status word 1) is brought back before the
// check goes on: the in-circuit emulators cancel the power-on state, the on-chip kinds
// (5, 7, 8) repeat the start-up handshake, kind 5 offering a reset of the target system
// until the chip starts; once start-up is done the target information is sent again.
#include "target/TargetCommand.h"

#include "Gamtel.h"
#include "Holvet.h"
#include "resources/VexoStrings.h"
#include "status/InitialDialog.h"

namespace {

constexpr UINT kErrorBox = MB_SYSTEMMODAL | MB_ICONSTOP;  // 0x1010
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr WORD kTargetDisconnected = 1;
constexpr WORD kUnexpectedError = 0x6FFA;
constexpr WORD kChipInfoUnreadable = 0x630C;
constexpr WORD kVtrefAbnormal = 0x6309;
constexpr BYTE kChipStarted = 3;
constexpr int32_t kSimLockTimeout = 15;
constexpr int32_t kSimPluginMissing = -2;

bool usesOnChipHandshake(int kind) { return kind == 5 || kind == 7 || kind == 8; }

}  // namespace

void CTargetCommand::ReportLinkResult(int linkResult) {
  UINT text = 0;
  switch (linkResult) {
    case kLinkOk: return;
    case kLinkErrorReply: text = IDS_COMM_OVERRUN_ERROR; break;
    case kLinkBadReply: text = IDS_COMM_CHECKSUM_ERROR; break;
    case kLinkTimeout: text = IDS_COMM_TIMEOUT_ERROR; break;
    case kLinkNoPort: text = IDS_COMM_PORT_ERROR; break;
    default: break;  // 0: the USB layer has shown its message; -31: none
  }
  if (text) GetNqBaseApp()->ShowMessageId(text, kErrorBox, kNoHelp);
  SetStatus(TARGET_COMM_FAILED);
}

void CTargetCommand::ReportStatusWord(WORD statusWord) {
  WORD text = statusWord >= 0x6000 && statusWord <= 0x6FFF && LoadVexoString(statusWord, StringLanguage::English)
                  ? statusWord
                  : kUnexpectedError;
  if (text == kChipInfoUnreadable) {
    SetStatus(TARGET_END);
    return;
  }
  GetNqBaseApp()->ShowMessageId(text, kErrorBox, kNoHelp);
  SetStatus(TARGET_ERROR);
}

void CTargetCommand::CheckResult(int linkResult, WORD statusWord, BYTE* replyByte) {
  if (linkResult != kLinkOk) return ReportLinkResult(linkResult);
  if (statusWord != 0 && statusWord != kTargetDisconnected) return ReportStatusWord(statusWord);
  CNqBaseApp* app = GetNqBaseApp();
  if (app->m_nIceType == 4) return;
  app->m_bTargetDisconnected = 0;
  if (statusWord == 0) return;
  // The command's own results are valid; the target must be brought back.
  app->m_bTargetDisconnected = 1;
  if (!g_pGamtel) return (void)SetStatus(TARGET_COMM_FAILED);
  if (!usesOnChipHandshake(app->m_nIceType)) {
    WORD ignored = 0;
    return ReportLinkResult(g_pGamtel->pwon_cancel(&ignored));
  }
  RecoverDisconnectedTarget(replyByte);
}

// The on-chip kinds: the handshake again, and on kind 5 the user's retries with a reset.
void CTargetCommand::RecoverDisconnectedTarget(BYTE* replyByte) {
  CNqBaseApp* app = GetNqBaseApp();
  BYTE local = 0;
  BYTE* reply = replyByte ? replyByte : &local;
  WORD statusWord = 0;
  int linkResult = g_pGamtel->pwon_cancel_vamro(&statusWord, reply);
  if (linkResult != kLinkOk || statusWord != 0 || *reply != kChipStarted) {
    if (linkResult != kLinkOk || statusWord == kVtrefAbnormal) return (void)SetStatus(TARGET_ERROR);
    if (app->m_nIceType != 5) return (void)SetStatus(TARGET_COMM_FAILED);
    if (!RetryOnChipStart()) return (void)SetStatus(TARGET_COMM_FAILED);
  }
  if (app->m_bStartupDone && !app->ReinitialiseTarget()) SetStatus(TARGET_ERROR);
}

// Each reset goes through this check itself: a failed attempt shows its message, and once
// the chip has started the status is again what it was before the first attempt, so the
// command's own valid results are not refused.
bool CTargetCommand::RetryOnChipStart(CInitialDialog* progress) {
  CNqBaseApp* app = GetNqBaseApp();
  const WORD before = m_wStatus;
  for (;;) {
    if (app->ShowMessageId(IDS_ONCHIP_START_FAILED, MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) != IDOK) return false;
    if (progress) progress->Create();
    WORD statusWord = 0;
    BYTE reply = 0;
    int linkResult = g_pGamtel->reset_system(1, &statusWord, &reply);
    CheckResult(linkResult, statusWord);
    if (linkResult == kLinkOk && statusWord == 0 && reply == kChipStarted) {
      SetStatus(before);
      return true;
    }
    if (progress) progress->DestroyWindow();
  }
}

bool CTargetCommand::CheckSimResult(int32_t result) {
  // The call's own outcome: a status an earlier step left (a search that found nothing)
  // does not make a good read fail.
  if (result == 0) return true;
  CNqBaseApp* app = GetNqBaseApp();
  if (result == kSimLockTimeout) {
    app->ShowMessageId(IDS_COMM_TIMEOUT_ERROR, kErrorBox, kNoHelp);
    SetStatus(TARGET_COMM_FAILED);
    return false;
  }
  app->ShowMessageId(result == kSimPluginMissing ? IDS_INVALID_SIMULATOR_DLL : IDS_ICE_ERROR_6FFA, kErrorBox, kNoHelp);
  SetStatus(TARGET_ERROR);
  return false;
}

void CTargetCommand::ReportBadReply() { ReportLinkResult(kLinkBadReply); }
