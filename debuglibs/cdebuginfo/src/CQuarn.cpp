// Loading the C-level store: units, names with their record offsets, functions with
// their blocks, and the function-block table that finds the function of a code address.
#include "quarn/CQuarn.h"

namespace {

constexpr UINT kLargeBuckets = 10799;
constexpr UINT kSmallBuckets = 127;
constexpr UINT kArgumentBuckets = 13;
// The name that tags without a name carry.
constexpr const char* kNoTag = "_Notag";

template <class VALUE>
void freeValues(CNameMap<VALUE*>& map) {
  for (POSITION pos = map.GetStartPosition(); pos;) {
    CString key;
    VALUE* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    delete value;
  }
  map.RemoveAll();
}

}  // namespace

funcBlkInfo::funcBlkInfo() {
  arguments.InitHashTable(kArgumentBuckets);
  variables.InitHashTable(kSmallBuckets);
  localTags.InitHashTable(kSmallBuckets);
  localTypedefs.InitHashTable(kSmallBuckets);
  blocks.InitHashTable(kSmallBuckets);
}

funcBlkInfo::~funcBlkInfo() {
  freeValues(variables);
  freeValues(localTags);
  freeValues(localTypedefs);
}

unitCInfo::unitCInfo(unitInfo* asmLevel) : asmUnit(asmLevel) {
  staticGlobals.InitHashTable(kSmallBuckets);
  tags.InitHashTable(kSmallBuckets);
  tagIds.InitHashTable(kSmallBuckets);
  typedefs.InitHashTable(kSmallBuckets);
  funcs.InitHashTable(kSmallBuckets);
}

unitCInfo::~unitCInfo() {
  for (POSITION pos = funcs.GetStartPosition(); pos;) {
    WORD id = 0;
    funcBlkInfo* func = nullptr;
    funcs.GetNextAssoc(pos, id, func);
    delete func;
  }
}

CQuarn::CQuarn() {
  m_cUnits.InitHashTable(kSmallBuckets);
  m_globals.InitHashTable(kLargeBuckets);
  m_fileTags.InitHashTable(kLargeBuckets);
  m_fileTypedefs.InitHashTable(kSmallBuckets);
}

CQuarn::~CQuarn() {
  m_varList.RemoveAll();
  m_labelLists.RemoveAll();
  removeAll();
}

void CQuarn::startDbgInfo(const char* debugFile) {
  CAsmDbgInfo::startDbgInfo();
  m_debugFile = debugFile;
  // The file as it is now is the one the offsets will refer to.
  m_haveStatus = CFile::GetStatus(debugFile, m_loadedStatus);
  m_recordIndex.clear();
  m_funcBlocks.release(false);
}

void CQuarn::reStartDbgInfo(const char* debugFile) {
  CAsmDbgInfo::reStartDbgInfo();
  removeAll();
  startDbgInfo(debugFile);
}

void CQuarn::endDbgInfo() {
  CAsmDbgInfo::endDbgInfo();
  m_funcBlocks.clearPath();
}

BOOL CQuarn::startUnit(const char* unitName) {
  if (unitCInfo* unit = getUnitCInfo(unitName)) {
    CAsmDbgInfo::startUnit(unitName);
    m_curCUnit = unit;
    return FALSE;
  }
  CAsmDbgInfo::startUnit(unitName);
  m_curCUnit = new unitCInfo(getUnitInfo(unitName));
  m_cUnits.SetAt(unitName, m_curCUnit);
  return TRUE;
}

void CQuarn::endUnit() { CAsmDbgInfo::endUnit(); }

BOOL CQuarn::setFileInfo(WORD fileId, DWORD totalLine, const char* fileName) {
  setAsmFileInfo(fileId, totalLine, fileName);
  return TRUE;
}

unitCInfo* CQuarn::getUnitCInfo(const char* unitName) const {
  void* value = nullptr;
  return m_cUnits.Lookup(unitName, value) ? static_cast<unitCInfo*>(value) : nullptr;
}

CStringList* CQuarn::getFileAll(const char* unitName) {
  unitInfo* unit = getUnitInfo(unitName);
  return unit ? &unit->fileNames : nullptr;
}

// Of several records for one global name the one with the largest size field wins;
// among equal sizes the first stays, and so it does when the file cannot be read.
BOOL CQuarn::setGlobalVar(const char* name, DWORD offset) {
  if (!m_curCUnit) return FALSE;
  DWORD ignored = 0;
  sfrInfo* sfr = nullptr;
  if (m_curCUnit->staticGlobals.Lookup(name, ignored) || m_sfrs.Lookup(name, sfr)) {
    setError(CDB_ERR_DEFINED);
    return FALSE;
  }
  globalInfo known;
  if (!m_globals.Lookup(name, known)) {
    m_globals.SetAt(name, globalInfo{m_curCUnit, offset});
    return TRUE;
  }
  CDebugFile file;
  WORD knownSize = 0, newSize = 0;
  if (openDebugFile(file) && readSizeField(file, known.offset, knownSize) && readSizeField(file, offset, newSize) &&
      knownSize < newSize)
    m_globals.SetAt(name, globalInfo{m_curCUnit, offset});
  return TRUE;
}

BOOL CQuarn::setStaticGlobalVar(const char* name, DWORD offset) {
  if (!name || !*name) return TRUE;
  if (!m_curCUnit) return FALSE;
  DWORD known = 0;
  if (m_curCUnit->staticGlobals.Lookup(name, known)) {
    setError(CDB_ERR_DEFINED);
    return FALSE;
  }
  m_curCUnit->staticGlobals.SetAt(name, offset);
  return TRUE;
}

BOOL CQuarn::setStruct(WORD funcId, WORD blockId, WORD typeId, const char* name, DWORD offset) {
  return setSuUnEnum(CDB_STRUCT, funcId, blockId, typeId, name, offset);
}
BOOL CQuarn::setUnion(WORD funcId, WORD blockId, WORD typeId, const char* name, DWORD offset) {
  return setSuUnEnum(CDB_UNION, funcId, blockId, typeId, name, offset);
}
BOOL CQuarn::setEnum(WORD funcId, WORD blockId, WORD typeId, const char* name, DWORD offset) {
  return setSuUnEnum(CDB_ENUM, funcId, blockId, typeId, name, offset);
}

// Tags without a name are reachable by their type number only.
BOOL CQuarn::setSuUnEnum(WORD kind, WORD funcId, WORD blockId, WORD typeId, const char* name, DWORD offset) {
  if (!m_curCUnit) return FALSE;
  BOOL result = TRUE;
  CString tag(name);
  if (!tag.IsEmpty() && tag != kNoTag) {
    unitCInfo* owner = nullptr;
    if (blockId != 0) {
      setVarMap(kind, funcId, blockId, tag, offset);
    } else if (m_fileTags.Lookup(tag, owner)) {
      setError(CDB_ERR_DEFINED);
      result = FALSE;
    } else {
      m_fileTags.SetAt(tag, m_curCUnit);
      m_curCUnit->tags.SetAt(tag, offset);
    }
  }
  DWORD known = 0;
  if (!m_curCUnit->tagIds.Lookup(typeId, known)) m_curCUnit->tagIds.SetAt(typeId, offset);
  return result;
}

BOOL CQuarn::setTypedef(WORD funcId, WORD blockId, const char* name, DWORD offset) {
  if (!m_curCUnit) return FALSE;
  if (blockId != 0) return setVarMap(CDB_TYPEDEF, funcId, blockId, name, offset);
  unitCInfo* owner = nullptr;
  if (m_fileTypedefs.Lookup(name, owner)) {
    setError(CDB_ERR_DEFINED);
    return FALSE;
  }
  m_fileTypedefs.SetAt(name, m_curCUnit);
  m_curCUnit->typedefs.SetAt(name, offset);
  return TRUE;
}

BOOL CQuarn::setSfr(BYTE firstAttr, BYTE attrFlags, DWORD size, DWORD address, BYTE segment, const char* name,
                    const HierarchyList* type) {
  globalInfo global;
  if (m_globals.Lookup(name, global)) {
    setError(CDB_ERR_DEFINED);
    return FALSE;
  }
  for (POSITION pos = m_cUnits.GetStartPosition(); pos;) {
    CString key;
    void* value = nullptr;
    m_cUnits.GetNextAssoc(pos, key, value);
    DWORD ignored = 0;
    if (static_cast<unitCInfo*>(value)->staticGlobals.Lookup(name, ignored)) {
      setError(CDB_ERR_DEFINED);
      return FALSE;
    }
  }
  sfrInfo* known = nullptr;
  if (m_sfrs.Lookup(name, known)) return TRUE;
  auto* sfr = new sfrInfo{firstAttr, attrFlags, size, address, segment, name, false, {}};
  if (type && !type->IsEmpty()) {
    sfr->hasType = true;
    sfr->type = *type;
  }
  m_sfrs.SetAt(name, sfr);
  return TRUE;
}

funcBlkInfo* CQuarn::makeFuncBlk(WORD funcId) {
  funcBlkInfo* func = nullptr;
  if (m_curCUnit->funcs.Lookup(funcId, func)) return func;
  func = new funcBlkInfo;
  func->unit = m_curCUnit;
  setFuncId(funcId, func);
  return func;
}

void CQuarn::setFuncId(WORD funcId, funcBlkInfo* func) { m_curCUnit->funcs.SetAt(funcId, func); }

BOOL CQuarn::setFuncName(WORD funcId, const char* name) {
  if (!m_curCUnit) return FALSE;
  makeFuncBlk(funcId)->name = name;
  return TRUE;
}

BOOL CQuarn::setBlk(WORD funcId, WORD blockId, DWORD startAdr, DWORD endAdr) {
  if (endAdr < startAdr) return TRUE;
  if (!m_curCUnit) return FALSE;
  funcBlkInfo* func = makeFuncBlk(funcId);
  func->blocks.SetAt(blockId, blockInfo{startAdr, endAdr});
  if (blockId == m_funcLevelBlock) {
    func->startAdr = startAdr;
    func->endAdr = endAdr;
    m_funcBlocks.insert(func);
  }
  return TRUE;
}

BOOL CQuarn::setArgument(WORD funcId, const char* name, DWORD offset) {
  if (!m_curCUnit) return FALSE;
  funcBlkInfo* func = makeFuncBlk(funcId);
  DWORD known = 0;
  if (!func->arguments.Lookup(name, known)) func->arguments.SetAt(name, offset);
  return TRUE;
}

BOOL CQuarn::setLocalVar(WORD funcId, WORD blockId, const char* name, DWORD offset) {
  return setVarMap(CDB_LOCAL, funcId, blockId, name, offset);
}
BOOL CQuarn::setStaticLocalVar(WORD funcId, WORD blockId, const char* name, DWORD offset) {
  return setVarMap(CDB_STATIC_LOCAL, funcId, blockId, name, offset);
}

BOOL CQuarn::setLabel(WORD funcId, DWORD offset) {
  if (!m_curCUnit) return FALSE;
  makeFuncBlk(funcId)->labels.Add(offset);
  return TRUE;
}

BOOL CQuarn::setRetOffset(WORD funcId, WORD retOffset) {
  if (!m_curCUnit) return FALSE;
  makeFuncBlk(funcId)->retOffset = retOffset;
  return TRUE;
}

// The map of a function that holds names of this kind.
static CNameMap<varInfo*>& varMapOf(funcBlkInfo& func, WORD kind) {
  if (kind == CDB_LOCAL || kind == CDB_STATIC_LOCAL) return func.variables;
  if (kind == CDB_STRUCT || kind == CDB_UNION || kind == CDB_ENUM) return func.localTags;
  return func.localTypedefs;
}

BOOL CQuarn::setVarMap(WORD kind, WORD funcId, WORD blockId, const char* name, DWORD offset) {
  if (!m_curCUnit) return FALSE;
  CNameMap<varInfo*>& map = varMapOf(*makeFuncBlk(funcId), kind);
  varInfo*& info = map[name];
  if (!info) info = new varInfo;
  for (POSITION pos = info->entries.GetHeadPosition(); pos;)
    if (info->entries.GetNext(pos).blockId == blockId) return TRUE;
  info->entries.AddTail(varEntry{kind, blockId, offset});
  return TRUE;
}

void CQuarn::removeAll() {
  m_globals.RemoveAll();
  m_fileTags.RemoveAll();
  m_fileTypedefs.RemoveAll();
  freeValues(m_sfrs);
  for (POSITION pos = m_cUnits.GetStartPosition(); pos;) {
    CString key;
    void* value = nullptr;
    m_cUnits.GetNextAssoc(pos, key, value);
    delete static_cast<unitCInfo*>(value);
  }
  m_cUnits.RemoveAll();
  m_funcBlocks.release(false);
  m_curCUnit = nullptr;
  m_foundFunc = nullptr;
  m_varRecord = resultVarRecord{};
  m_varList.RemoveAll();
  m_suUnEnum = resultSuUnEnumRecord{};
  m_labelLists.RemoveAll();
}
