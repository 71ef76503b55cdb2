// The C-level look-ups: what a name designates at a code address (innermost enclosing
// block of the function there, else file scope of its unit, else program-wide), read back
// from the debug file at the offsets noted while loading.
//
// Offsets: a variable, argument, member, typedef or enumerator offset designates its
// entry inside a record's body; a tag offset designates the four numbers after the
// record's subtype byte; a label offset designates the record's length field.
#include <algorithm>
#include <vector>

#include "quarn/CQuarn.h"

namespace {

// The fields of a record entry, in file order.
enum Field : BYTE {
  FIRST_ATTR, FIRST_NUMBER, ATTR_FLAGS, SIZE16, SIZE32, ADDRESS16, ADDRESS32, SEGMENT, SKIP16, NAME, TYPE, END
};

struct KindLayout {
  WORD kind;
  Field fields[11];
};

constexpr KindLayout kLayouts[] = {
    {CDB_GLOBAL, {FIRST_ATTR, ATTR_FLAGS, SIZE16, ADDRESS32, SEGMENT, NAME, TYPE, END}},
    {CDB_STATIC_GLOBAL, {FIRST_NUMBER, ATTR_FLAGS, SIZE16, ADDRESS32, SEGMENT, NAME, TYPE, END}},
    {CDB_LOCAL, {ATTR_FLAGS, SIZE16, ADDRESS16, SKIP16, NAME, TYPE, END}},
    {CDB_STATIC_LOCAL, {FIRST_NUMBER, ATTR_FLAGS, SIZE16, SKIP16, ADDRESS32, SEGMENT, SKIP16, NAME, TYPE, END}},
    {CDB_STRUCT, {ATTR_FLAGS, SIZE32, ADDRESS32, NAME, TYPE, END}},
    {CDB_UNION, {ATTR_FLAGS, SIZE32, NAME, TYPE, END}},
    {CDB_ENUM, {ADDRESS32, NAME, END}},
    {CDB_TYPEDEF, {ATTR_FLAGS, NAME, TYPE, END}},
    {CDB_ARGUMENT, {ATTR_FLAGS, SIZE16, ADDRESS16, NAME, TYPE, END}},
};

const KindLayout* layoutOf(WORD kind) {
  for (const KindLayout& layout : kLayouts)
    if (layout.kind == kind) return &layout;
  return nullptr;
}


CNameMap<varInfo*>& scopedMapOf(funcBlkInfo& func, WORD kindMask) {
  if (kindMask & (CDB_LOCAL | CDB_STATIC_LOCAL)) return func.variables;
  if (kindMask & (CDB_STRUCT | CDB_UNION | CDB_ENUM)) return func.localTags;
  return func.localTypedefs;
}

bool holds(const blockInfo& block, DWORD address) { return block.startAdr <= address && address <= block.endAdr; }

}  // namespace

bool CQuarn::openDebugFile(CDebugFile& file) {
  CDebugFile::OpenResult result = CDebugFile::changed;
  if (m_haveStatus) result = file.open(m_debugFile, m_loadedStatus, m_recordIndex, &m_fileError);
  if (result == CDebugFile::opened) return true;
  setError(result == CDebugFile::badFraming ? CDB_ERR_BAD_RECORD : CDB_ERR_FILE_CHANGED);
  return false;
}

bool CQuarn::readSizeField(CDebugFile& file, DWORD offset, WORD& size) {
  DbgRecord record;
  if (file.recordAt(offset, record) && offset >= record.fileStart() + 3 && record.seek(offset + 2) && record.u16(size))
    return true;
  setError(CDB_ERR_BAD_RECORD);
  return false;
}

funcBlkInfo* CQuarn::enterFunc(funcBlkInfo* func) {
  if (func) m_curCUnit = func->unit;
  return func;
}

funcBlkInfo* CQuarn::getFuncInfo(DWORD address) { return m_funcBlocks.findByAddress(address); }

// A function is found by name through its global record: the first function element of
// its type gives the function number within the global's unit.
funcBlkInfo* CQuarn::getFuncInfo(const char* funcName) {
  if (!findGlobal(funcName) || !m_varRecord.unit) return nullptr;
  for (POSITION pos = m_varRecord.type.GetHeadPosition(); pos;) {
    const Hierarchy& element = m_varRecord.type.GetNext(pos);
    if (element.kind != 2) continue;
    funcBlkInfo* func = nullptr;
    return m_varRecord.unit->funcs.Lookup(element.value1, func) ? func : nullptr;
  }
  return nullptr;
}

BOOL CQuarn::findFuncName(DWORD address) {
  m_foundFunc = getFuncInfo(address);
  return m_foundFunc != nullptr;
}

// Reads a type description: a length byte, then elements until that many bytes are used.
DWORD CQuarn::getHierarchy(DbgRecord& record, HierarchyList& list) {
  return readHierarchy(record, list, false);
}

DWORD CQuarn::readHierarchy(DbgRecord& record, HierarchyList& list, bool j5Form) {
  BYTE length = 0;
  if (!record.u8(length)) return 0;
  const DWORD end = record.tell() + length;
  while (record.ok() && record.tell() < end) {
    Hierarchy element;
    BYTE code = 0;
    record.u8(element.kind);
    switch (element.kind) {
      case 0:
        record.u8(code);
        element.value1 = code;
        if (code == 5 || code == 6 || code == 10) record.u16(element.value2);
        break;
      case 1:
        record.u16(element.value1);
        break;
      case 2:
        record.u16(element.value1);
        record.u8(code);
        element.value2 = code;
        if (j5Form) record.u16(element.value3);
        break;
      case 3:
        record.u8(code);
        element.value1 = code;
        break;
      default:
        break;
    }
    if (record.ok() && record.tell() <= end) list.AddTail(element);
  }
  // An element running past the declared length means the description is broken.
  if (record.ok() && record.tell() > end) record.fail();
  record.seek(end);
  return length;
}

bool CQuarn::readVarFields(WORD kind, DbgRecord& record) {
  const KindLayout* layout = layoutOf(kind);
  if (!layout) return false;
  resultVarRecord& r = m_varRecord;
  WORD word = 0;
  for (const Field* f = layout->fields; *f != END && record.ok(); ++f) {
    switch (*f) {
      case FIRST_ATTR: record.u8(r.firstAttr); break;
      case FIRST_NUMBER: record.u16(r.firstNumber); break;
      case ATTR_FLAGS: record.u8(r.attrFlags); break;
      case SIZE16: record.u16(word), r.size = word; break;
      case SIZE32: record.u32(r.size); break;
      case ADDRESS16: record.u16(word), r.address = word; break;
      case ADDRESS32: record.u32(r.address); break;
      case SEGMENT: record.u8(r.segment); break;
      case SKIP16: record.skip(2); break;
      case NAME: record.name(r.name); break;
      case TYPE:
        r.hasType = true;
        getHierarchy(record, r.type);
        break;
      case END: break;
    }
  }
  return record.ok();
}

// Reads the entry at the offset into the working record and appends a copy to the
// variable list; next is the offset after the entry.
bool CQuarn::setVarRecord(WORD kind, DbgRecord& record, DWORD offset, DWORD& next) {
  m_varRecord = resultVarRecord{};
  m_varRecord.unit = m_curCUnit;
  m_varRecord.kind = kind;
  if (offset < record.fileStart() + 3 || !record.seek(offset) || !readVarFields(kind, record)) {
    setError(CDB_ERR_BAD_RECORD);
    return false;
  }
  m_varList.AddTail(m_varRecord);
  next = record.tell();
  return true;
}

bool CQuarn::readEntry(CDebugFile& file, WORD kind, DWORD offset) {
  DbgRecord record;
  DWORD next = 0;
  if (file.recordAt(offset, record)) return setVarRecord(kind, record, offset, next);
  setError(CDB_ERR_BAD_RECORD);
  return false;
}

BOOL CQuarn::setOneVarRecord(WORD kind, DWORD offset) {
  CDebugFile file;
  if (!openDebugFile(file)) return FALSE;
  m_varList.RemoveAll();
  return readEntry(file, kind, offset);
}

// Block-scoped choice: among the entries whose block holds the address, one whose block
// lies within the range chosen so far wins (result 1); one that only overlaps that range
// takes the choice but gives 0. With nested blocks the innermost wins, and for equal
// ranges the later entry.
BOOL CQuarn::findVarMap(WORD kindMask, funcBlkInfo* func, const char* name, DWORD address, varEntry& chosen) {
  varInfo* info = nullptr;
  if (!func || !scopedMapOf(*func, kindMask).Lookup(name, info)) return FALSE;
  blockInfo block;
  for (POSITION pos = info->entries.GetHeadPosition(); pos;)
    if (!func->blocks.Lookup(info->entries.GetNext(pos).blockId, block)) return FALSE;
  DWORD low = 0, high = 0xFFFFFFFF;
  BOOL result = FALSE;
  for (POSITION pos = info->entries.GetHeadPosition(); pos;) {
    const varEntry& entry = info->entries.GetNext(pos);
    func->blocks.Lookup(entry.blockId, block);
    if (!(entry.kind & kindMask) || !holds(block, address)) continue;
    bool inside = low <= block.startAdr && block.endAdr <= high;
    bool overlaps = (low <= block.startAdr && block.startAdr <= high) || (low <= block.endAdr && block.endAdr <= high);
    if (!inside && !overlaps) continue;
    chosen = entry;
    low = block.startAdr;
    high = block.endAdr;
    result = inside ? TRUE : FALSE;
  }
  return result;
}

BOOL CQuarn::findGlobal(const char* name) {
  globalInfo global;
  if (m_globals.Lookup(name, global)) {
    m_curCUnit = global.unit;
    return setOneVarRecord(CDB_GLOBAL, global.offset);
  }
  sfrInfo* sfr = nullptr;
  if (!m_sfrs.Lookup(name, sfr)) return FALSE;
  m_varRecord = resultVarRecord{};
  m_varRecord.kind = CDB_GLOBAL;
  m_varRecord.firstAttr = sfr->firstAttr;
  m_varRecord.attrFlags = sfr->attrFlags;
  m_varRecord.size = sfr->size;
  m_varRecord.address = sfr->address;
  m_varRecord.segment = sfr->segment;
  m_varRecord.name = sfr->name;
  m_varRecord.hasType = sfr->hasType;
  m_varRecord.type = sfr->type;
  m_varList.RemoveAll();
  m_varList.AddTail(m_varRecord);
  return TRUE;
}

BOOL CQuarn::findStaticGlobal(const char* unitName, const char* name) {
  unitCInfo* unit = getUnitCInfo(unitName);
  DWORD offset = 0;
  if (!unit || !unit->staticGlobals.Lookup(name, offset)) return FALSE;
  m_curCUnit = unit;
  return setOneVarRecord(CDB_STATIC_GLOBAL, offset);
}

BOOL CQuarn::findStaticGlobal(const char* name, DWORD address) {
  funcBlkInfo* func = enterFunc(getFuncInfo(address));
  DWORD offset = 0;
  if (!func || !func->unit->staticGlobals.Lookup(name, offset)) return FALSE;
  return setOneVarRecord(CDB_STATIC_GLOBAL, offset);
}

BOOL CQuarn::findLocal(const char* name, DWORD address) {
  funcBlkInfo* func = enterFunc(getFuncInfo(address));
  varEntry chosen;
  if (!findVarMap(CDB_LOCAL | CDB_STATIC_LOCAL, func, name, address, chosen)) return FALSE;
  return setOneVarRecord(chosen.kind, chosen.offset);
}

BOOL CQuarn::findArgument(const char* name, DWORD address) {
  funcBlkInfo* func = enterFunc(getFuncInfo(address));
  DWORD offset = 0;
  if (!func || !func->arguments.Lookup(name, offset)) return FALSE;
  return setOneVarRecord(CDB_ARGUMENT, offset);
}

// Every local of the function, or (with an address) the innermost visible entry of each
// name, read in block-number order.
BOOL CQuarn::collectLocals(funcBlkInfo* func, const DWORD* address) {
  if (!func) return FALSE;
  std::vector<varEntry> chosen;
  for (POSITION pos = func->variables.GetStartPosition(); pos;) {
    CString name;
    varInfo* info = nullptr;
    func->variables.GetNextAssoc(pos, name, info);
    bool found = false;
    varEntry best;
    DWORD low = 0, high = 0xFFFFFFFF;
    for (POSITION at = info->entries.GetHeadPosition(); at;) {
      const varEntry& entry = info->entries.GetNext(at);
      if (!address) {
        chosen.push_back(entry);
        continue;
      }
      blockInfo block;
      if (!func->blocks.Lookup(entry.blockId, block)) return FALSE;
      if (!holds(block, *address) || block.startAdr < low || block.endAdr > high) continue;
      best = entry;
      found = true;
      low = block.startAdr;
      high = block.endAdr;
    }
    if (found) chosen.push_back(best);
  }
  if (chosen.empty()) return FALSE;
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const varEntry& a, const varEntry& b) { return a.blockId < b.blockId; });
  CDebugFile file;
  if (!openDebugFile(file)) return FALSE;
  m_varList.RemoveAll();
  for (const varEntry& entry : chosen)
    if (!readEntry(file, entry.kind, entry.offset)) return FALSE;
  return TRUE;
}

BOOL CQuarn::findLocalAll(DWORD address) { return collectLocals(enterFunc(getFuncInfo(address)), &address); }

BOOL CQuarn::findLocalAll(const char* funcName) { return collectLocals(enterFunc(getFuncInfo(funcName)), nullptr); }

BOOL CQuarn::collectArguments(funcBlkInfo* func) {
  CDebugFile file;
  if (!func || !openDebugFile(file)) return FALSE;
  m_varList.RemoveAll();
  for (POSITION pos = func->arguments.GetStartPosition(); pos;) {
    CString name;
    DWORD offset = 0;
    func->arguments.GetNextAssoc(pos, name, offset);
    if (!readEntry(file, CDB_ARGUMENT, offset)) return FALSE;
  }
  return TRUE;
}

BOOL CQuarn::findArgumentAll(DWORD address) { return collectArguments(enterFunc(getFuncInfo(address))); }

BOOL CQuarn::findArgumentAll(const char* funcName) { return collectArguments(enterFunc(getFuncInfo(funcName))); }
