// The absolute file reader's frame: opening the file, the progress box, the debug
// information stores around the load, the record loop and the end of the module, where
// the staged program goes to the target and the skipped regions are reported.
#include "files/AbsFileReader.h"

#include <exception>
#include <numeric>

#include "files/SfrVariables.h"
#include "platform/InputFile.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/ProgressBoxes.h"

namespace {

constexpr UINT kErrorStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

// The name to open: one without extension, or ending in ".", gets "abs". When that
// spelling is missing, a file whose name differs only in letter case is taken.
std::string absFilePath(const std::string& name) {
  std::size_t dot = platform::extensionDot(name);
  if (dot != std::string::npos && dot + 1 < name.size()) return name;
  std::string path = (dot == std::string::npos ? name + "." : name) + "abs";
  if (!platform::pathExists(path))
    if (std::optional<std::string> found = platform::findFileCaseBlind(path)) return *found;
  return path;
}

}  // namespace

CAbsFileReader::CAbsFileReader(CString fileName, DWORD loadFlags, CCodeAddress first, CCodeAddress last,
                               const ProgramMemories& memories)
    : m_dwLoadFlags(loadFlags), m_AcceptFirst(first), m_AcceptLast(last), m_Memories(memories) {
  m_pApp = GetNqBaseApp();
  m_pDbgInfo = &m_pApp->m_DbgInfo;
  g_pLoadingDialog = nullptr;
  std::string path = absFilePath(fileName.str());
  if (!CFile::GetStatus(path.c_str(), m_FileStatus) || platform::readInputFile(path, m_Data) != platform::ReadStatus::Ok) {
    Fail(IDS_FILE_OPEN_ERROR);
    return;
  }
  m_bOpen = 1;
  m_dwFileLength = static_cast<DWORD>(m_Data.size());
  m_Memories.SetFillValue((m_dwLoadFlags & LOAD_FILL_ZERO) ? 0x00 : 0xFF);
  m_strPath = path;
}

CAbsFileReader::~CAbsFileReader() {
  if (g_pLoadingDialog) {
    g_pLoadingDialog->DestroyWindow();
    delete g_pLoadingDialog;
    g_pLoadingDialog = nullptr;
  }
}

int CAbsFileReader::Load() {
  g_pLoadingDialog = new CLoadingDialog("Reading file...");
  g_pLoadingDialog->Create();
  g_pLoadingDialog->SetPercentText("0%");
  // The file must still be the one that was read: the store notes the file as it is
  // when its load starts and reads the C entries again from it later.
  CFileStatus now;
  if (!CFile::GetStatus(m_strPath, now) || !(now == m_FileStatus)) return Fail(IDS_FILE_READ_ERROR);
  if (m_dwLoadFlags & LOAD_CLEAR_SYMBOLS) m_pDbgInfo->delSymbolAll();
  const bool debugInfo = (m_dwLoadFlags & LOAD_DEBUG_INFO) != 0;
  if (debugInfo) {
    // A module name is remembered after an earlier load: the stores start afresh.
    if (g_strProgramName.IsEmpty())
      m_pDbgInfo->startDbgInfo(m_strPath);
    else
      m_pDbgInfo->reStartDbgInfo(m_strPath);
    m_pApp->m_bDebugInfoLoaded = 0;
    m_pApp->m_bCDebugInfo = 0;
    m_pApp->m_bAsmDebugInfo = 0;
    if (g_StepInSkipRanges) g_StepInSkipRanges->RemoveAll();
    if (g_StepInContRanges) g_StepInContRanges->RemoveAll();
  }
  int result;
  try {
    result = ReadRecords();
  } catch (const std::exception&) {
    result = -2;
  }
  if (debugInfo) {
    if (m_bUnitOpen) m_pDbgInfo->endUnit();
    m_pDbgInfo->endDbgInfo();
  }
  if (result != 1) return result == -2 ? -1 : 0;
  if (debugInfo && (m_pApp->m_bCDebugInfo || m_pApp->m_bAsmDebugInfo)) m_pApp->m_bDebugInfoLoaded = 1;
  if (m_dwLoadFlags & LOAD_CONTENT) m_Memories.ReloadDataCache();
  g_strProgramPath = m_strPath;
  return 1;
}

int CAbsFileReader::ReadRecords() {
  m_bCDebugRecordRead = 0;
  if (m_pApp->m_bHasExecutedMemory) std::fill(std::begin(m_pApp->m_abLoadingCode), std::end(m_pApp->m_abLoadingCode), 0);
  for (;;) {
    // Never 0/0: an empty file shows 0 %.
    int percent = m_dwFileLength ? static_cast<int>(m_dwBytesRead / static_cast<double>(m_dwFileLength) * 100.0) : 0;
    if (!g_pLoadingDialog->ContinueWork(percent)) return 0;
    if (m_dwBytesRead >= m_Data.size()) {
      Fail(IDS_FILE_READ_ERROR);
      return -1;
    }
    m_dwRecordStart = m_dwBytesRead;
    BYTE type = m_Data[m_dwBytesRead++];
    int result;
    switch (type) {
      case 0x00: return -1;
      case objtools::MODULE_HEADER_RECORD: result = ReadModuleHeader(); break;
      case objtools::MODULE_END_RECORD: return FinishModule();
      case objtools::CONTENT_RECORD: result = ReadContent(); break;
      case objtools::SEGMENT_DEFINITION_RECORD: result = ReadSegmentDefinition(); break;
      case objtools::SCOPE_RECORD: result = ReadScopeDefinition(); break;
      case objtools::C_DEBUG_SCOPE_RECORD: result = ReadCSectionRecord(); break;
      case objtools::ASM_DEBUG_RECORD: result = ReadAsmDebugRecord(); break;
      case objtools::C_DEBUG_RECORD:
        result = ReadCDebugRecord();
        m_bCDebugRecordRead = 1;
        break;
      case objtools::PUBLIC_DEFINITION_RECORD: result = ReadPublicDefinition(); break;
      case objtools::COMMUNAL_DEFINITION_RECORD: result = ReadCommunalDefinition(); break;
      case objtools::EXTERNAL_DEFINITION_RECORD: result = ReadExternalDefinition(); break;
      case kUnitHeaderRecord: result = ReadUnitHeader(); break;
      case kUnitEndRecord: result = ReadUnitEnd(); break;
      case objtools::MEMORY_DEFINITION_RECORD: result = ReadMemoryDefinition(); break;
      default: result = SkipRecord(); break;
    }
    if (result != 1) return result;
  }
}

// A record of no interest is stepped over by its length once its checksum holds: a
// damaged type byte would otherwise drop a content record without a word.
int CAbsFileReader::SkipRecord() {
  if (!TakeRecord(IDS_CHECKSUM_ERROR)) return 0;
  return CheckSum();
}

int CAbsFileReader::TakeRecord(UINT badLength) {
  std::size_t at = m_dwBytesRead;
  if (at + 2 > m_Data.size()) return Fail(IDS_FILE_READ_ERROR);
  std::size_t length = m_Data[at] | (m_Data[at + 1] << 8);
  if (at + 2 + length > m_Data.size()) return Fail(IDS_FILE_READ_ERROR);
  if (length == 0) return Fail(badLength);
  m_Body = std::span<const BYTE>(m_Data).subspan(at + 2, length - 1);
  m_dwRecordEnd = static_cast<DWORD>(at + 2 + length);
  m_dwBytesRead = m_dwRecordEnd;
  return 1;
}

int CAbsFileReader::CheckSum() {
  BYTE sum = std::accumulate(m_Data.begin() + m_dwRecordStart, m_Data.begin() + m_dwRecordEnd, BYTE{0},
                             [](BYTE a, BYTE b) { return static_cast<BYTE>(a + b); });
  return sum == 0 ? 1 : Fail(IDS_CHECKSUM_ERROR);
}

int CAbsFileReader::Fail(UINT messageId) {
  m_pApp->ShowMessageId(messageId, kErrorStyle, kNoHelp);
  return 0;
}

// MODULE END: the last run is written whatever the record held, and after a good module
// the staged program goes to the target. Bytes behind the record are never read.
int CAbsFileReader::FinishModule() {
  // A module with C debug records gets the chip's SFRs as C variables, before its end
  // record is read.
  if (m_bCDebugRecordRead) {
    DeriveSfrVariables(*m_pApp, *m_pDbgInfo, m_dwLoadFlags);
    m_bCDebugRecordRead = 0;
  }
  int result = ReadModuleEnd();
  if (m_dwRunCount != 0) {
    if (!FlushStagedRun()) result = 0;
    if (m_dwLoadFlags & LOAD_DEBUG_INFO) ReportContentRange();
  }
  const bool content = (m_dwLoadFlags & LOAD_CONTENT) != 0;
  if (result == 1 && content) result = SendStagedProgram(result);
  m_Memories.TakeSkippedText();
  if (result == 1 && content && m_pApp->m_bHasExecutedMemory) m_pApp->CommitLoadedCode();
  return result;
}

int CAbsFileReader::SendStagedProgram(int result) {
  if (!m_Memories.SendStaged()) return 0;
  CString skipped = m_Memories.TakeSkippedText();
  if (!skipped.IsEmpty())
    m_pApp->ShowMessage(m_pApp->LoadResourceString(IDS_INVALID_REGION_SKIPPED) + skipped, MB_ICONEXCLAMATION, 0);
  return result;
}
