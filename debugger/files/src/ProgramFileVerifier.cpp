// What the two verifiers share: the box, the listing in the log, the mismatch limit and
// the comparison of one record's bytes with the target.
//
// The listing: the start line, the two heading lines before the first mismatch, one line
// per mismatch, and "Complete" when the whole file matched. The mismatch limit is tested
// before each character, so the record that reaches it is compared to its end.
#include "ProgramFileNames.h"
#include "ProgramMessages.h"
#include "ProgramText.h"
#include "files/ProgramFileVerifiers.h"
#include "platform/InputFile.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"

namespace {

constexpr DWORD kMismatchLimit = 100;
constexpr WORD kAttributeSD = 8, kAttributeUD = 16;

const char* verifyingCaption() { return GetNqBaseApp()->m_bJapanese ? "ﾌｧｲﾙの比較中" : "Comparing"; }

}  // namespace

CVerifingDialog::CVerifingDialog(CWnd*) : CProgressBox(IDD, verifyingCaption(), "Comparing program file...") {}

void CVerifingDialog::SetCount(DWORD count) {
  SetText(platform::format("Comparing program file...\nNumber of unmatch: %u", static_cast<unsigned>(count)));
}

BOOL CVerifingDialog::ConfirmCancel() {
  if (!GetNqBaseApp()->m_bMacroRunning) return CProgressBox::ConfirmCancel();
  m_bStop = 0;
  return TRUE;
}

CProgramFileVerifier::CProgramFileVerifier(const CString& fileName, CCodeAddress start, CCodeAddress end,
                                           const ProgramMemories& memories, const char* extension)
    : m_strFileName(fileName), m_start(start), m_end(end), m_memories(memories) {
  if (!HasProgramFileExtension(fileName.str(), extension)) {
    ShowProgramFileError(IDS_FILE_EXTENSION_NOT_SUPPORTED);
    return;
  }
  std::string bytes;
  if (platform::readInputFile(CompleteProgramFileName(fileName.str(), extension), bytes) != platform::ReadStatus::Ok) {
    ShowProgramFileError(IDS_FILE_OPEN_ERROR);
    return;
  }
  m_pText = std::make_unique<CProgramText>(bytes);
  m_bOpen = 1;
  m_memories.code->PrepareCompare();
  m_memories.general->PrepareCompare();
}

CProgramFileVerifier::~CProgramFileVerifier() = default;

void CProgramFileVerifier::AppendLog(const CString& text) {
  // Without a log window the listing has nowhere to go; the boxes still tell the result.
  if (m_pLog) m_pLog->AppendLog(text);
}

void CProgramFileVerifier::BeginVerify(bool leadingLineEnd) {
  m_pDialog = std::make_unique<CVerifingDialog>();
  m_pDialog->Create();
  m_pDialog->SetPercentText("0%");
  m_pDialog->SetCount(0);
  CNqBaseApp& app = *GetNqBaseApp();
  m_pLog = app.GetLogSink();
  CString start = leadingLineEnd ? "\r\n" : "";
  AppendLog(start + "\"" + m_strFileName + "\"" + app.LoadResourceString(IDS_COMPARE_RESULT) + "\r\n");
}

BOOL CProgramFileVerifier::ContinueVerify() {
  CNqBaseApp& app = *GetNqBaseApp();
  if (m_nMismatches >= kMismatchLimit) {
    app.ShowMessageId(IDS_TOO_MANY_MISMATCHES, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
    AppendLog(app.LoadResourceString(IDS_TOO_MANY_MISMATCHES) + "\r\n");
    return FALSE;
  }
  DWORD size = m_pText->Size();
  int percent = size == 0 ? 0 : static_cast<int>(static_cast<double>(m_pText->Consumed()) / size * 100.0);
  return m_pDialog->ContinueWork(percent);
}

BOOL CProgramFileVerifier::ReadTarget(CCodeAddress address, bool general, BYTE* value, bool* failed) {
  CProgramMemory* memory = general ? m_memories.general : m_memories.code;
  CCodeAddress area = address;
  if (!memory->CheckArea(&area) || (general && (area.m_wKind == kAttributeSD || area.m_wKind == kAttributeUD))) {
    m_bSkipped = 1;
    return FALSE;
  }
  WORD status = memory->ReadByte(address, value);
  // Status 0 is a good read, and so is one with bit 0 set (1 and 21).
  *failed = status != 0 && !(status & 1);
  return !*failed;
}

int CProgramFileVerifier::CompareBytes(DWORD first, const BYTE* data, DWORD count) {
  bool general = first >= 0x10000;
  DWORD low = m_start.GetLinear(), high = m_end.GetLinear();
  for (DWORD i = 0; i < count; ++i) {
    DWORD linear = first + i;
    if (linear < low || linear > high) continue;
    CCodeAddress address(linear);
    BYTE target = 0;
    bool failed = false;
    if (!ReadTarget(address, general, &target, &failed)) {
      if (failed) return 0;
      continue;
    }
    ReportMismatch(address, CCodeByteCell(data[i], 0x20), CCodeByteCell(target, 0x20));
  }
  return 1;
}

void CProgramFileVerifier::ReportMismatch(CCodeAddress address, CCodeByteCell file, CCodeByteCell target) {
  if (file.m_nValue == target.m_nValue) return;
  if (m_nMismatches == 0) {
    AppendLog("Address     File     Code\r\n");
    AppendLog("-------------------------\r\n");
  }
  AppendLog(platform::format("%02X:%04lX  :   %02X   -   %02X\r\n", address.m_nSegment,
                             static_cast<unsigned long>(address.m_dwOffset), file.m_nValue, target.m_nValue));
  ++m_nMismatches;
  m_pDialog->SetCount(m_nMismatches);
}

int CProgramFileVerifier::EndVerify(int result) {
  CNqBaseApp& app = *GetNqBaseApp();
  if (result == 1 && m_nMismatches == 0) AppendLog(app.LoadResourceString(IDS_COMPARE_COMPLETE) + "\r\n");
  if (m_bSkipped) app.ShowMessageId(IDS_INVALID_AREAS_SKIPPED, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
  m_pDialog->DestroyWindow();
  m_pDialog.reset();
  return result;
}
