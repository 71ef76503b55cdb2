// Tags, typedefs, enumerators and labels: found by scope like the variables, then read
// from tag records whose member lists may continue over several records, or from label
// records whose entries fill the record.
#include "quarn/CQuarn.h"

namespace {

bool hasSize(WORD kind) { return kind == CDB_STRUCT || kind == CDB_UNION; }

}  // namespace

// A tag offset designates the numbers right after the record's subtype byte.
bool CQuarn::tagRecordAt(CDebugFile& file, DWORD offset, DbgRecord& record) {
  if (file.recordAt(offset, record) && offset == record.fileStart() + 4 && record.seek(offset)) return true;
  setError(CDB_ERR_BAD_RECORD);
  return false;
}

// The record that continues a member list starts right after the checksum of the record
// whose body the members filled.
bool CQuarn::nextTagRecord(CDebugFile& file, const DbgRecord& record, DbgRecord& next) {
  return record.atBodyEnd() && file.recordStartingAt(record.tell() + 1, next) && next.seek(next.fileStart() + 4);
}

bool CQuarn::readTagMembers(WORD kind, DbgRecord& record, WORD wanted, WORD& read) {
  while (read < wanted && !record.atBodyEnd()) {
    DWORD at = record.tell(), next = 0;
    if (!setVarRecord(kind, record, at, next) || next <= at) return false;
    ++read;
  }
  return true;
}

// Reads the tag and its members into the struct/union/enum result; true when every
// member was read.
BOOL CQuarn::setSuUnEnumRecord(WORD kind, DWORD offset) {
  m_suUnEnum = resultSuUnEnumRecord{};
  m_varList.RemoveAll();
  m_suUnEnum.members = &m_varList;
  CDebugFile file;
  DbgRecord record;
  if (!openDebugFile(file) || !tagRecordAt(file, offset, record)) return FALSE;
  WORD n1 = 0, n2 = 0, n3 = 0, count = 0;
  record.u16(n1), record.u16(n2), record.u16(n3), record.u16(count);
  if (hasSize(kind)) record.u32(m_suUnEnum.size);
  record.name(m_suUnEnum.tagName);
  if (!record.ok()) return FALSE;
  m_suUnEnum.typeId = n3;
  m_suUnEnum.memberCount = count;
  WORD read = 0;
  bool ok = readTagMembers(kind, record, count, read);
  while (ok && read < count) {
    DbgRecord next;
    WORD m1 = 0, m2 = 0, m3 = 0, ignored = 0;
    CString name;
    if (!nextTagRecord(file, record, next) || !next.u16(m1) || !next.u16(m2) || !next.u16(m3) || m1 != n1 ||
        m2 != n2 || m3 != n3)
      break;
    next.u16(ignored);
    if (hasSize(kind)) next.skip(4);
    if (!next.name(name)) break;
    record = std::move(next);
    ok = readTagMembers(kind, record, count, read);
  }
  return read == count;
}

BOOL CQuarn::findSuUnEnum(WORD kind, const char* name, DWORD address) {
  funcBlkInfo* func = enterFunc(getFuncInfo(address));
  varEntry chosen;
  if (func && findVarMap(kind, func, name, address, chosen)) {
    setSuUnEnumRecord(kind, chosen.offset);
    return TRUE;
  }
  unitCInfo* unit = nullptr;
  DWORD offset = 0;
  if (!m_fileTags.Lookup(name, unit) || !unit->tags.Lookup(name, offset)) return FALSE;
  m_curCUnit = unit;
  setSuUnEnumRecord(kind, offset);
  return TRUE;
}

BOOL CQuarn::findSuUnEnumId(WORD kind, WORD typeId, unitCInfo* unit) {
  DWORD offset = 0;
  if (!unit || !unit->tagIds.Lookup(typeId, offset)) return FALSE;
  m_curCUnit = unit;
  setSuUnEnumRecord(kind, offset);
  return TRUE;
}

BOOL CQuarn::findTypedefMap(const char* name, DWORD address) {
  funcBlkInfo* func = enterFunc(getFuncInfo(address));
  varEntry chosen;
  if (func && findVarMap(CDB_TYPEDEF, func, name, address, chosen)) return setOneVarRecord(CDB_TYPEDEF, chosen.offset);
  unitCInfo* unit = nullptr;
  DWORD offset = 0;
  if (!m_fileTypedefs.Lookup(name, unit) || !unit->typedefs.Lookup(name, offset)) return FALSE;
  m_curCUnit = unit;
  return setOneVarRecord(CDB_TYPEDEF, offset);
}

// Searches the enumeration at the offset for the value; its members may continue in
// following records, which repeat the enum's header.
BOOL CQuarn::setEnumMenba(DWORD offset, DWORD value) {
  CDebugFile file;
  DbgRecord record;
  if (!openDebugFile(file) || !tagRecordAt(file, offset, record)) return FALSE;
  WORD count = 0;
  CString name;
  record.skip(6), record.u16(count), record.name(name);
  for (WORD read = 0; record.ok();) {
    while (read < count && !record.atBodyEnd()) {
      DWORD memberValue = 0;
      if (!record.u32(memberValue) || !record.name(name)) return FALSE;
      ++read;
      if (memberValue == value) {
        m_enumName = name;
        return TRUE;
      }
    }
    DbgRecord next;
    if (read >= count || !nextTagRecord(file, record, next)) return FALSE;
    next.skip(8), next.name(name);
    record = std::move(next);
  }
  return FALSE;
}

BOOL CQuarn::findEnumMenba(const char* varName, DWORD value, DWORD address) {
  if (!findLocal(varName, address) && !findArgument(varName, address) && !findStaticGlobal(varName, address) &&
      !findGlobal(varName))
    return FALSE;
  unitCInfo* unit = m_varRecord.unit;
  if (!unit) return FALSE;
  for (POSITION pos = m_varRecord.type.GetHeadPosition(); pos;) {
    const Hierarchy& element = m_varRecord.type.GetNext(pos);
    if (element.kind != 0 || element.value1 != 10) continue;
    DWORD offset = 0;
    return unit->tagIds.Lookup(element.value2, offset) && setEnumMenba(offset, value);
  }
  return FALSE;
}

// Reads one label record (offset = its length field). With a wanted name only the first
// entry of that name is kept; without, every entry, and the entries must fill the body.
bool CQuarn::readLabelRecord(CDebugFile& file, DWORD offset, const char* wanted, resultLabelRecordList& out) {
  DbgRecord record;
  if (!file.recordAt(offset, record) || offset != record.fileStart() + 1 || !record.seek(record.fileStart() + 8) ||
      !record.u8(out.segment)) {
    setError(CDB_ERR_BAD_RECORD);
    return false;
  }
  while (!record.atBodyEnd()) {
    resultLabelRecord label;
    label.unit = m_curCUnit;
    if (!record.u32(label.address) || !record.u16(label.value) || !record.name(label.name)) {
      setError(CDB_ERR_BAD_RECORD);
      return false;
    }
    if (!wanted) {
      out.labels.AddTail(label);
    } else if (label.name == wanted) {
      out.labels.AddTail(label);
      return true;
    }
  }
  return !wanted;
}

BOOL CQuarn::findLabel(const char* name, DWORD address) {
  funcBlkInfo* func = enterFunc(getFuncInfo(address));
  if (!func) return FALSE;
  for (int i = 0; i < func->labels.GetSize(); ++i) {
    CDebugFile file;
    if (!openDebugFile(file)) return FALSE;
    m_labelLists.RemoveAll();
    POSITION at = m_labelLists.AddTail(resultLabelRecordList{});
    if (readLabelRecord(file, func->labels[i], name, m_labelLists.GetAt(at))) return TRUE;
  }
  return FALSE;
}

BOOL CQuarn::findLabelAll(const char* funcName) {
  funcBlkInfo* func = enterFunc(getFuncInfo(funcName));
  CDebugFile file;
  if (!func || func->labels.IsEmpty() || !openDebugFile(file)) return FALSE;
  m_labelLists.RemoveAll();
  for (int i = 0; i < func->labels.GetSize(); ++i) {
    POSITION at = m_labelLists.AddTail(resultLabelRecordList{});
    if (!readLabelRecord(file, func->labels[i], nullptr, m_labelLists.GetAt(at))) return FALSE;
  }
  return TRUE;
}
