// The S-record loader: the ".sym" companion first (symbol lines, ended by " $"), then the
// record lines of the program file by the rules of SRecordLines.h. A record wholly
// outside the range is dropped unread.
#include "ProgramFileNames.h"
#include "ProgramMessages.h"
#include "ProgramRecords.h"
#include "ProgramText.h"
#include "SRecordLines.h"
#include "files/ProgramFileLoaders.h"
#include "platform/InputFile.h"
#include "resources/VexoStrings.h"

CSRecordFileLoader::CSRecordFileLoader(CString fileName, unsigned flags, CCodeAddress start, CCodeAddress end,
                                       const ProgramMemories& memories)
    : CProgramFileLoader(fileName, flags, start, end, memories, ".s"), m_strFileName(fileName) {
  if (!m_bOpen || !(flags & LOAD_SYMBOLS)) return;
  m_strSymFileName = ReplaceExtension(fileName.str(), ".sym");
  std::string bytes;
  // A missing symbol file is no error: the program then loads without symbols.
  if (platform::readInputFile(m_strSymFileName.str(), bytes) != platform::ReadStatus::Ok) return;
  m_pSymText = std::make_unique<CProgramText>(bytes);
  m_nFileSize += m_pSymText->Size();
}

CSRecordFileLoader::~CSRecordFileLoader() = default;

int CSRecordFileLoader::Load() {
  BeginLoad();
  if (m_pSymText) {
    bool cancelled = false;
    // After a failure in the symbol file the records are not read: the load has failed.
    if (!ReadSymbolFile(&cancelled)) {
      CloseDialog();
      return 0;
    }
  }
  if (!(m_nFlags & LOAD_CONTENT)) {
    CloseDialog();
    return 1;
  }
  int result = ReadRecords();
  if (result == 1 && !FlushPending()) result = 0;
  return EndLoad(result, true);
}

int CSRecordFileLoader::ReadSymbolFile(bool* cancelled) {
  CProgramText& text = *m_pSymText;
  char c;
  while (text.Get(&c)) {
    if (c == '\n') continue;
    if (!ContinueLoad(text.Consumed())) {
      *cancelled = true;
      return 0;
    }
    if (c == '0') {
      if (!ReadSymbolLine(text)) return 0;
    } else if (c == ' ') {
      // " $" ends the symbols; any other line that begins with a blank is passed over.
      if (text.RestOfLine(255) == "$") return 1;
    } else {
      text.SkipLine(4096);
    }
  }
  return 1;
}

int CSRecordFileLoader::ReadRecords() {
  CProgramText& text = *m_pText;
  DWORD symbolChars = m_pSymText ? m_pSymText->Size() : 0;
  int pieces = 1;
  auto readS2 = [&]() -> bool {
    S2Record record;
    if (!RecordReadOk(ParseS2Record(text, m_start.GetLinear(), m_end.GetLinear(), ChecksumAtEnd::Tolerated, &record))) return false;
    if (record.outside) return true;
    CCodeAddress first;
    DWORD kept = KeepInRange(record.address, record.data, record.dataCount, &first);
    return AddRun(first, kept, true, &pieces);
  };
  int result = WalkSRecordLines(text, [&] { return ContinueLoad(symbolChars + text.Consumed()) != 0; }, readS2);
  return result == 1 && pieces == 1 ? 1 : 0;
}
