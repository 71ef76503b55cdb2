// The records that give a loaded absolute file its structure and symbols: MODULE HEADER
// and MODULE END around the file's one module (family and chip checks, memory model),
// MEMORY DEFINITION, UNIT HEADER and UNIT END around each unit, SCOPE DEFINE, and the
// SEGMENT, COMMUNAL, PUBLIC and EXTERNAL DEFINE records with their repeated entries.
//
// Order: MODULE HEADER opens the module, UNIT HEADER a unit inside it; SCOPE DEFINE
// toggles the scope inside a unit; UNIT END closes the unit, MODULE END the module. Each
// reader checks the state its record needs before it reads a byte.
#include <cctype>

#include "files/AbsFileReader.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"

namespace {

using objtools::BodyReader;

constexpr UINT kNoHelp = static_cast<UINT>(-1);

// The store's symbol type of a type code of the file; codes 6 and 7 exist only in
// public entries (the others give 12 there too).
BYTE symbolType(BYTE code, bool isPublic) {
  static constexpr BYTE kTypes[] = {0, 1, 2, 8, 9, 10, 11, 5};
  return code <= (isPublic ? 7 : 5) ? kTypes[code] : 12;
}

// Every decimal digit of the name in order, then its last character when that is not a
// digit: names that agree in it are taken for the same chip.
std::string chipKey(const std::string& name) {
  std::string key;
  for (char c : name)
    if (std::isdigit(static_cast<unsigned char>(c))) key += c;
  if (!name.empty() && !std::isdigit(static_cast<unsigned char>(name.back()))) key += name.back();
  return key;
}

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

BOOL CAbsFileReader::TargetNameMatches() const {
  return chipKey(m_strTargetName.str()) == chipKey(m_pApp->m_strTargetMcuName.str());
}

int CAbsFileReader::ReadModuleHeader() {
  if (m_bModuleOpen) return Fail(IDS_ABS_BAD_MODULE_HEADER);
  if (!TakeRecord(IDS_ABS_BAD_MODULE_HEADER)) return 0;
  BodyReader body(m_Body);
  m_strModuleName = body.name();
  BYTE family = body.byte();
  if (!body.ok()) return Fail(IDS_ABS_BAD_MODULE_HEADER);
  if (family != 4 &&
      m_pApp->ShowMessageId(IDS_ABS_UNSUPPORTED_FAMILY, MB_OKCANCEL | MB_ICONEXCLAMATION, kNoHelp) == IDCANCEL)
    return 0;
  body.byte();  // core
  std::string_view target = body.name();
  if (!target.empty()) m_strTargetName = target;
  body.byte();  // translator and its version
  body.word();
  BYTE model = body.byte();
  body.skip(3 + 5);
  if (!body.ok()) return Fail(IDS_ABS_BAD_MODULE_HEADER);
  bool check = m_strTargetName != "STANDARD" && !(m_dwLoadFlags & LOAD_NO_TARGET_CHECK) && !m_pApp->m_bNoTargetCheck;
  if (check && !TargetNameMatches() &&
      m_pApp->ShowMessageId(IDS_ABS_TARGET_MISMATCH, MB_YESNO | MB_ICONQUESTION, kNoHelp) == IDNO)
    return 0;
  m_pApp->m_bLargeModel = model == 1 ? 0 : 1;
  // A bad sum still opens the module: what the header said stays in force.
  int result = CheckSum();
  g_strProgramName = m_strModuleName;
  m_bModuleOpen = 1;
  return result;
}

int CAbsFileReader::ReadModuleEnd() {
  if (!m_bModuleOpen) return Fail(IDS_ABS_BAD_MODULE_END);
  if (!TakeRecord(IDS_ABS_BAD_MODULE_END)) return 0;
  BodyReader body(m_Body);
  CString name = body.name();
  if (!body.ok()) return Fail(IDS_ABS_BAD_MODULE_END);
  if (name != m_strModuleName) return Fail(IDS_ABS_MODULE_NAME_MISMATCH);
  m_bModuleOpen = 0;
  return CheckSum();
}

// Read for its checksum only: the target's memory maps come from elsewhere.
int CAbsFileReader::ReadMemoryDefinition() {
  if (!m_bModuleOpen) return Fail(IDS_ABS_BAD_MEMORY_DEFINITION);
  if (!TakeRecord(IDS_ABS_BAD_MEMORY_DEFINITION)) return 0;
  BodyReader body(m_Body);
  body.skip(5 * body.byte() + 4);      // program ranges, vector area
  body.skip(5 * body.byte() + 1 + 4);  // ROM windows, their flag and area
  body.skip(5 * body.byte() + 8 + 2);  // data ranges, SFR and internal RAM areas, segment counts
  body.skip(7 * body.byte());          // ranges above segment 0
  if (!body.ok()) return Fail(IDS_ABS_BAD_MEMORY_DEFINITION);
  return CheckSum();
}

int CAbsFileReader::ReadUnitHeader() {
  if (!m_bModuleOpen || m_bUnitOpen) return Fail(IDS_ABS_BAD_UNIT_HEADER);
  if (!TakeRecord(IDS_ABS_BAD_UNIT_HEADER)) return 0;
  BodyReader body(m_Body);
  std::string name = lowerAscii(std::string(body.name()));
  body.skip(1 + 4);
  if (!body.ok()) return Fail(IDS_ABS_BAD_UNIT_HEADER);
  if (!CheckSum()) return 0;
  m_bUnitOpen = 1;
  if (m_dwLoadFlags & LOAD_DEBUG_INFO) m_pDbgInfo->startUnit(name.c_str());
  return 1;
}

// Staged program bytes never run from one unit into the next.
int CAbsFileReader::ReadUnitEnd() {
  if (!m_bModuleOpen || !m_bUnitOpen) return Fail(IDS_ABS_BAD_UNIT_END);
  if (m_dwRunCount != 0) {
    if (!FlushStagedRun()) return 0;
    if (m_dwLoadFlags & LOAD_DEBUG_INFO) ReportContentRange();
    m_dwRunCount = 0;
  }
  if (!TakeRecord(IDS_ABS_BAD_UNIT_END) || !CheckSum()) return 0;
  m_bUnitOpen = 0;
  if (m_dwLoadFlags & LOAD_DEBUG_INFO) m_pDbgInfo->endUnit();
  return 1;
}

// The first scope record opens a scope, the next closes it; its name is not used.
int CAbsFileReader::ReadScopeDefinition() {
  if (!m_bModuleOpen || !m_bUnitOpen) return Fail(IDS_ABS_BAD_SCOPE_DEFINE);
  if (!TakeRecord(IDS_ABS_BAD_SCOPE_DEFINE)) return 0;
  BodyReader body(m_Body);
  body.byte();
  body.name();
  if (!body.ok()) return Fail(IDS_ABS_BAD_SCOPE_DEFINE);
  if (!CheckSum()) return 0;
  m_bScopeOpen = !m_bScopeOpen;
  return 1;
}

// Each entry is handled as soon as it was read, before the checksum is known; one that
// runs past the record's length is not registered. A record holds at least one entry.
template <class Handle>
int CAbsFileReader::ReadEntries(UINT damaged, Handle handle) {
  if (!TakeRecord(damaged)) return 0;
  BodyReader body(m_Body);
  do {
    handle(body);
    if (!body.ok()) return Fail(damaged);
  } while (body.remaining() > 0);
  return CheckSum();
}

void CAbsFileReader::AddStepInRanges(const symInfo& segment) {
  CodeRangePair range{segment.segment * 0x10000u + segment.value, segment.segment * 0x10000u + segment.value + segment.size - 1};
  auto add = [&](const CStringList& names, CList<CodeRangePair>* ranges) {
    if (!ranges) return;
    for (POSITION p = names.GetHeadPosition(); p;)
      if (names.GetNext(p) == segment.name) ranges->AddTail(range);
  };
  add(m_pApp->m_StepInSkipSegs, g_StepInSkipRanges);
  add(m_pApp->m_StepInContSegs, g_StepInContRanges);
}

int CAbsFileReader::ReadSegmentDefinition() {
  if (!m_bModuleOpen || !m_bUnitOpen) return Fail(IDS_ABS_BAD_SEGMENT_DEFINE);
  return ReadEntries(IDS_ABS_BAD_SEGMENT_DEFINE, [this](BodyReader& body) {
    symInfo sym;
    body.skip(3);
    sym.type = symbolType(body.byte(), false);
    body.skip(2);
    sym.place = body.byte();
    sym.segment = body.byte();
    sym.value = body.dword();
    body.skip(1 + 1 + 4);
    sym.size = body.dword();
    body.skip(1 + 2);
    sym.name = body.name();
    if (!body.ok() || !(m_dwLoadFlags & LOAD_DEBUG_INFO)) return;
    m_pDbgInfo->setSegSym(sym);
    AddStepInRanges(sym);
  });
}

int CAbsFileReader::ReadCommunalDefinition() {
  if (!m_bModuleOpen || !m_bUnitOpen) return Fail(IDS_ABS_BAD_COMMUNAL_DEFINE);
  return ReadEntries(IDS_ABS_COMMUNAL_TABLE_DAMAGED, [this](BodyReader& body) {
    symInfo sym;
    body.skip(3);
    sym.type = symbolType(body.byte(), false);
    body.skip(2);
    sym.place = body.byte();
    sym.segment = body.byte();
    sym.value = body.dword();
    sym.size = body.dword();
    sym.name = body.name();
    if (body.ok() && (m_dwLoadFlags & LOAD_DEBUG_INFO)) m_pDbgInfo->setComSym(sym);
  });
}

int CAbsFileReader::ReadPublicDefinition() {
  if (!m_bModuleOpen || !m_bUnitOpen) return Fail(IDS_ABS_BAD_PUBLIC_DEFINE);
  return ReadEntries(IDS_ABS_PUBLIC_TABLE_DAMAGED, [this](BodyReader& body) {
    symInfo sym;
    body.skip(3);
    sym.type = symbolType(body.byte(), true);
    body.skip(3);
    sym.place = body.byte();
    sym.segment = body.byte();
    sym.value = body.dword();
    sym.name = body.name();
    // "_$" names are the tools' own.
    bool own = sym.name.GetLength() >= 2 && sym.name[0] == '_' && sym.name[1] == '$';
    if (body.ok() && (m_dwLoadFlags & LOAD_SYMBOLS) && !own) m_pDbgInfo->setPubSym(sym);
  });
}

int CAbsFileReader::ReadExternalDefinition() {
  if (!m_bModuleOpen || !m_bUnitOpen) return Fail(IDS_ABS_BAD_EXTERNAL_DEFINE);
  return ReadEntries(IDS_ABS_EXTERNAL_TABLE_DAMAGED, [](BodyReader& body) {
    body.skip(6);
    body.name();
  });
}
