// The assembler-level debug records of a loaded absolute file (type 0x12): a unit's
// local symbols (subtype 0; subtype 1 has their layout and is only checked), its source
// files (2) and the line table of one source file (3). They are taken only inside a
// unit's scope; what a record registered before a fault stays registered.
#include "files/AbsFileReader.h"
#include "resources/VexoStrings.h"

namespace {

using objtools::BodyReader;

constexpr BYTE kLocalSymbols = 0, kUnusedSymbols = 1, kSourceFiles = 2, kLineNumbers = 3;

BYTE usageType(BYTE code) {
  static constexpr BYTE kTypes[] = {0, 1, 2, 8, 9, 10, 11, 5};
  return code <= 7 ? kTypes[code] : 12;
}

bool isToolName(const CString& name) { return name.GetLength() >= 2 && name[0] == '_' && name[1] == '$'; }

}  // namespace

int CAbsFileReader::ReadAsmDebugRecord() {
  if (!m_bModuleOpen || !m_bUnitOpen || !m_bScopeOpen) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  if (!TakeRecord(IDS_ABS_BAD_DEBUG_ITEM)) return 0;
  BodyReader body(m_Body);
  BYTE subtype = body.byte();
  int result;
  switch (subtype) {
    case kLocalSymbols: result = ReadAsmLocalSymbols(body, (m_dwLoadFlags & LOAD_SYMBOLS) != 0); break;
    case kUnusedSymbols: result = ReadAsmLocalSymbols(body, false); break;
    case kSourceFiles: result = ReadAsmSourceFiles(body); break;
    case kLineNumbers: result = ReadAsmLineNumbers(body); break;
    default: return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  }
  return result == 1 ? CheckSum() : result;
}

// At least one entry; the tools' own "_$" names never reach the store.
int CAbsFileReader::ReadAsmLocalSymbols(BodyReader& body, bool registering) {
  do {
    symInfo sym;
    body.skip(2);
    sym.type = usageType(body.byte());
    body.skip(3);
    sym.place = body.byte();
    sym.segment = body.byte();
    sym.value = body.dword();
    sym.name = body.name();
    if (!body.ok()) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
    if (registering && !isToolName(sym.name)) m_pDbgInfo->setLocalSym(sym);
  } while (body.remaining() > 0);
  return 1;
}

// The entry count must describe the body exactly.
int CAbsFileReader::ReadAsmSourceFiles(BodyReader& body) {
  WORD count = body.word();
  for (WORD i = 0; i < count && body.ok(); ++i) {
    WORD file = body.word();
    DWORD lines = body.dword();
    CString name = body.name();
    if (!body.ok()) break;
    if (m_dwLoadFlags & LOAD_DEBUG_INFO) {
      m_pDbgInfo->setAsmFileInfo(file, lines, name);
      m_pApp->m_bAsmDebugInfo = 1;
    }
  }
  return body.ok() && body.remaining() == 0 ? 1 : Fail(IDS_ABS_BAD_DEBUG_ITEM);
}

// A fixed part, then at least one line entry.
int CAbsFileReader::ReadAsmLineNumbers(BodyReader& body) {
  body.skip(2);
  WORD file = body.word();
  BYTE segment = body.byte();
  DWORD baseLine = body.dword();
  do {
    WORD delta = body.word();
    DWORD offset = body.dword();
    if (!body.ok()) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
    if (m_dwLoadFlags & LOAD_DEBUG_INFO) {
      if (!m_pDbgInfo->setAsmLineNo(file, baseLine + delta, segment * 0x10000u + offset))
        return Fail(IDS_SOURCE_LINES_DUPLICATED);
      m_pApp->m_bAsmDebugInfo = 1;
    }
  } while (body.remaining() > 0);
  return 1;
}
