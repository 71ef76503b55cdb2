#include "source/SourceDoc.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "source/SourceFileSearch.h"
#include "source/SourceMapping.h"
#include "source/SourceText.h"

IMPLEMENT_DYNCREATE(CSourceDoc, CDocument)

namespace {

constexpr int kMaxLineChars = 2047;

struct TextModeSize {
  size_t bytes;
  size_t lineEnds;
};

// The file's bytes as text mode gives them: CR LF and a lone CR become one LF (so every
// look-up afterwards only meets LF), and a Ctrl-Z ends the text. The bytes are walked once,
// a piece at a time that stays in the cache for its three scans (Ctrl-Z, CR, LF count).
// Only a file with a CR comes here: one without is not written at all, so a mapped one
// keeps sharing the file's pages.
TextModeSize toTextMode(char* text, size_t size, std::vector<SourceCheckpoint>* checkpoints) {
  constexpr size_t kPiece = 64 * 1024;
  size_t out = 0;
  size_t lineEnds = 0;
  bool afterCr = false;  // the piece before ended with a CR: an LF starting this one is its pair
  for (size_t at = 0; at < size;) {
    const size_t pieceEnd = std::min(size, at + kPiece);
    const void* ctrlZ = std::memchr(text + at, 0x1A, pieceEnd - at);
    const size_t end = ctrlZ ? static_cast<size_t>(static_cast<const char*>(ctrlZ) - text) : pieceEnd;
    const size_t pieceOut = out;
    checkpoints->push_back({static_cast<int32_t>(out), static_cast<int32_t>(lineEnds)});
    if (afterCr && at < end && text[at] == '\n') ++at;
    afterCr = false;
    while (at < end) {
      const void* cr = std::memchr(text + at, '\r', end - at);
      const size_t stop = cr ? static_cast<size_t>(static_cast<const char*>(cr) - text) : end;
      if (out != at) std::memmove(text + out, text + at, stop - at);
      out += stop - at;
      at = stop;
      if (!cr) break;
      text[out++] = '\n';
      if (++at == end) afterCr = true;
      else if (text[at] == '\n') ++at;
    }
    lineEnds += static_cast<size_t>(std::count(text + pieceOut, text + out, '\n'));
    if (ctrlZ) break;
  }
  return {out, lineEnds};
}

// One walk over the file's bytes, read rather than touched where it is mapped: where a
// Ctrl-Z ends the text and its LFs, or that a CR is in it (the text must then be
// rewritten in place).
struct TextScan {
  size_t end = 0;
  size_t lineEnds = 0;
  bool hasCr = false;
};

TextScan scanText(const platform::PrivateFileBytes& file, std::vector<SourceCheckpoint>* checkpoints) {
  TextScan scan;
  file.ScanPieces([&scan, checkpoints](const char* piece, size_t offset, size_t count) {
    checkpoints->push_back({static_cast<int32_t>(offset), static_cast<int32_t>(scan.lineEnds)});
    const void* ctrlZ = std::memchr(piece, 0x1A, count);
    const size_t n = ctrlZ ? static_cast<size_t>(static_cast<const char*>(ctrlZ) - piece) : count;
    scan.end = offset + n;
    if (std::memchr(piece, '\r', n)) {
      scan.hasCr = true;
      return false;
    }
    scan.lineEnds += static_cast<size_t>(std::count(piece, piece + n, '\n'));
    return !ctrlZ;
  });
  return scan;
}

void showStop(const CString& text) {
  if (CNqBaseApp* app = GetNqBaseApp()) app->ShowMessage(text, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
}

void showMemoryError() {
  if (CNqBaseApp* app = GetNqBaseApp())
    app->ShowMessageId(IDS_MEMORY_ERROR, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
}

}  // namespace

CString SourceBaseName(const CString& path) {
  const std::string& s = path.str();
  const size_t cut = s.find_last_of("/\\");
  return CString(cut == std::string::npos ? s : s.substr(cut + 1));
}

CSourceDoc::CSourceDoc() {
  CWaitCursor wait;
  if (CNqBaseApp* app = GetNqBaseApp()) {
    m_pDbgInfo = &app->m_DbgInfo;
    m_pRegisterCmd = app->m_pRegisterCmd;
  }
  ChooseFile();
  m_strTitle = SourceBaseName(m_strFileName);
  ReadFile(m_strFileName, m_strFileName);
}

CSourceDoc::CSourceDoc(const CString& unitName, const CString& filePath) {
  CWaitCursor wait;
  if (CNqBaseApp* app = GetNqBaseApp()) {
    m_pDbgInfo = &app->m_DbgInfo;
    m_pRegisterCmd = app->m_pRegisterCmd;
  }
  m_strUnitName = unitName;
  m_strFileName = SourceBaseName(filePath);
  m_strTitle = m_strFileName;
  ReadFile(filePath, filePath);
}

CSourceDoc::~CSourceDoc() = default;

void CSourceDoc::ChooseFile() {
  if (!m_pDbgInfo) return;
  SourceLocation where;
  DWORD address = 0;
  if ((ReadPcLinear(m_pRegisterCmd, &address) && FindSourceLine(*m_pDbgInfo, address, &where)) ||
      (FindMainAddress(*m_pDbgInfo, &address) && FindSourceLine(*m_pDbgInfo, address, &where))) {
    m_strUnitName = where.unit;
    m_strFileName = where.file;
    return;
  }
  CStringList* units = m_pDbgInfo->getUnitAll();
  if (!units || units->IsEmpty()) return;
  m_strUnitName = units->GetHead();
  CStringList* files = m_pDbgInfo->getFileAll(m_strUnitName);
  m_strFileName = files && !files->IsEmpty() ? files->GetHead() : m_strUnitName;
}

void CSourceDoc::FreeText() {
  m_text.reset();
  m_pLineTable.reset();
  m_checkpoints.clear();
  m_nBufferSize = 0;
  m_nTotalLines = 0;
}

void CSourceDoc::ReadFile(const CString& name, const CString& totalLineFile) {
  FreeText();
  m_strFilePath.Empty();
  const std::string path = FindSourceFile(name.str(), SourceProgramFolder(), SourceFolders());
  if (path.empty()) return;
  const platform::ReadStatus status = m_text.open(path);
  if (status == platform::ReadStatus::Ok || status == platform::ReadStatus::TooLarge) m_strFilePath = path.c_str();
  if (status == platform::ReadStatus::TooLarge) showMemoryError();
  if (status != platform::ReadStatus::Ok) return;
  char* bytes = m_text.data();
  const TextScan scan = scanText(m_text, &m_checkpoints);
  if (scan.hasCr) m_checkpoints.clear();
  const TextModeSize text =
      scan.hasCr ? toTextMode(bytes, m_text.size(), &m_checkpoints) : TextModeSize{scan.end, scan.lineEnds};
  bytes[text.bytes] = '\n';
  m_nBufferSize = static_cast<int32_t>(text.bytes + 1);
  // The debug information's count; where it records none, the file's own, so that the
  // window never shows a count left from another file.
  if (m_pDbgInfo && m_pDbgInfo->findTotalLine(m_strUnitName, totalLineFile))
    m_nTotalLines = static_cast<int32_t>(m_pDbgInfo->getTotalLine());
  else
    m_nTotalLines = static_cast<int32_t>(text.lineEnds) + (text.bytes > 0 && bytes[text.bytes - 1] != '\n' ? 1 : 0);
  // Zeroed pages from the system: a million-line table costs nothing until it is filled.
  m_pLineTable.reset(static_cast<SourceLineEntry*>(
      std::calloc(static_cast<size_t>(std::max(m_nTotalLines, 1)), sizeof(SourceLineEntry))));
  if (!m_pLineTable) {
    FreeText();
    showMemoryError();
  }
}

BOOL CSourceDoc::LoadSourceFile(const CString& unit, const CString& file, BOOL bShowMessage) {
  CWaitCursor wait;
  m_strUnitName = unit;
  m_strFileName = file;
  m_strTitle = SourceBaseName(file);
  ReadFile(file, file);
  if (m_text.isOpen()) return TRUE;
  if (bShowMessage && !file.IsEmpty()) {
    const CNqBaseApp* app = GetNqBaseApp();
    showStop((app ? app->LoadResourceString(IDS_SOURCE_FILE_NOT_FOUND) : CString()) + "\r\n" + file);
  }
  return FALSE;
}

BOOL CSourceDoc::CanCloseFrame(CFrameWnd*) { return m_bCanClose; }

SourceLineEntry CSourceDoc::LineEntry(int n) const {
  return m_pLineTable && n >= 0 && n < m_nTotalLines ? m_pLineTable[static_cast<size_t>(n)] : SourceLineEntry{};
}

void CSourceDoc::FillEntry(int n, int32_t start) {
  const char* text = m_text.data();
  const void* lf = std::memchr(text + start, '\n', static_cast<size_t>(m_nBufferSize - start));
  // The LF after the text ends the last line, unless the file was cut short on disk: its
  // lost pages read as zeros, that LF included.
  const int32_t end = lf ? static_cast<int32_t>(static_cast<const char*>(lf) - text) : m_nBufferSize - 1;
  m_pLineTable[n] = {start, end - start + 1};
}

int32_t CSourceDoc::LocateLine(int n) {
  SourceLineEntry* table = m_pLineTable.get();
  if (table[n].length) return table[n].offset;
  if (n == 0) return 0;
  if (table[n - 1].length) return table[n - 1].offset + table[n - 1].length;
  if (n + 1 < m_nTotalLines && table[n + 1].length) {
    // One line back from the next one's start: the LF before it ends line n.
    const int32_t endOfLine = table[n + 1].offset - 1;
    const char* text = m_text.data();
    const void* lf = endOfLine > 0 ? memrchr(text, '\n', static_cast<size_t>(endOfLine)) : nullptr;
    return lf ? static_cast<int32_t>(static_cast<const char*>(lf) - text) + 1 : 0;
  }
  // From the last checkpoint before line n, locating every line on the way (filled
  // entries are stepped over). A checkpoint inside a line leads to the next line start.
  int k = 0;
  int32_t at = 0;
  const auto after = std::partition_point(m_checkpoints.begin(), m_checkpoints.end(),
                                          [n](const SourceCheckpoint& c) { return c.lineEnds < n; });
  if (after != m_checkpoints.begin()) {
    const char* text = m_text.data();
    k = (after - 1)->lineEnds;
    at = (after - 1)->offset;
    if (at > 0 && text[at - 1] != '\n') {
      const void* lf = std::memchr(text + at, '\n', static_cast<size_t>(m_nBufferSize - at));
      if (!lf) return m_nBufferSize;
      at = static_cast<int32_t>(static_cast<const char*>(lf) - text) + 1;
      ++k;
    }
  }
  for (; k < n; ++k) {
    if (at >= m_nBufferSize) return m_nBufferSize;
    if (!table[k].length) FillEntry(k, at);
    at = table[k].offset + table[k].length;
  }
  return at;
}

BOOL CSourceDoc::GetLine(int n, int tabWidth, CString& text) {
  text.Empty();
  if (n < 0 || n >= m_nTotalLines || !m_text.isOpen()) return TRUE;
  const int32_t start = LocateLine(n);
  // A count from the debug information above the file's lines: the lines past its end
  // are empty.
  if (start >= m_nBufferSize) return TRUE;
  if (!m_pLineTable[n].length) FillEntry(n, start);
  const SourceLineEntry& entry = m_pLineTable[n];
  const int32_t chars = std::min(entry.length - 1, kMaxLineChars);
  text = CString(ExpandSourceTabs(std::string(m_text.data() + entry.offset, static_cast<size_t>(chars)), tabWidth,
                                  CurrentSourceEncoding()));
  return TRUE;
}
