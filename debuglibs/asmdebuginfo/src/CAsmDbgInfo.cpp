// Units, source files, content ranges and line entries of the assembler-level store, and
// the look-ups between code addresses and source lines.
//
// A unit's line entries live in one line table per file number (which owns them) and,
// once per address, in the unit's address table. Entries arriving in address order end
// one byte before their successor; the end clipping at endDbgInfo cuts the last entry of
// each content range back to the range's end.
#include "ambrel/CAsmDbgInfo.h"

namespace {

constexpr UINT kUnitBuckets = 127;
constexpr UINT kFileBuckets = 31;
constexpr UINT kLargeBuckets = 10799;
constexpr UINT kSmallBuckets = 127;

}  // namespace

unitInfo::unitInfo(const CString& unitName) : name(unitName) {
  files.InitHashTable(kFileBuckets);
  localSyms.InitHashTable(kLargeBuckets);
}

unitInfo::~unitInfo() {
  for (POSITION pos = files.GetStartPosition(); pos;) {
    CString key;
    void* value = nullptr;
    files.GetNextAssoc(pos, key, value);
    delete static_cast<fileInfo*>(value);
  }
  addresses.release(false);
  for (int i = 0; i < fileIds.GetSize(); ++i) delete fileIds[i];
}

fileIdInfo* unitInfo::fileIdAt(WORD fileId) const {
  return fileId < fileIds.GetSize() ? fileIds.GetAt(fileId) : nullptr;
}

fileIdInfo& unitInfo::makeFileId(WORD fileId) {
  if (fileId >= fileIds.GetSize()) fileIds.SetSize(fileId + 1);
  fileIdInfo*& slot = fileIds[fileId];
  if (!slot) slot = new fileIdInfo;
  return *slot;
}

CAsmDbgInfo::CAsmDbgInfo() {
  m_units.InitHashTable(kUnitBuckets);
  m_segSyms.InitHashTable(kSmallBuckets);
  m_comSyms.InitHashTable(kSmallBuckets);
  m_pubSyms.InitHashTable(kLargeBuckets);
  m_rsrvSyms.InitHashTable(kSmallBuckets);
  m_userSyms.InitHashTable(kSmallBuckets);
  m_values.InitHashTable(kLargeBuckets);
}

CAsmDbgInfo::~CAsmDbgInfo() {
  removeAll();
  removeSymNameMap(m_rsrvSyms);
}

void CAsmDbgInfo::startDbgInfo() { m_contents.dropCursor(); }

void CAsmDbgInfo::reStartDbgInfo() {
  removeAll();
  startDbgInfo();
}

void CAsmDbgInfo::endDbgInfo() {
  for (POSITION pos = m_units.GetStartPosition(); pos;) {
    CString key;
    void* value = nullptr;
    m_units.GetNextAssoc(pos, key, value);
    m_unitNames.AddTail(key);
  }
  clipLineEnds();
  m_contents.clearPath();
}

// The address-table cursor belongs to the current unit: a unit made current again starts
// without one, so its first new line leaves the ends of its earlier entries alone.
BOOL CAsmDbgInfo::startUnit(const char* unitName) {
  if (m_curUnit) m_curUnit->addresses.dropCursor();
  if (unitInfo* unit = getUnitInfo(unitName)) {
    m_curUnit = unit;
    unit->addresses.dropCursor();
    return FALSE;
  }
  m_curUnit = new unitInfo(unitName);
  m_units.SetAt(unitName, m_curUnit);
  return TRUE;
}

void CAsmDbgInfo::endUnit() {
  unitInfo* unit = m_curUnit;
  if (!unit) return;
  for (int i = 0; i < unit->fileIds.GetSize(); ++i)
    if (fileIdInfo* file = unit->fileIds[i]) file->lines.dropCursor();
  unit->addresses.dropCursor();
  m_curUnit = nullptr;
}

BOOL CAsmDbgInfo::setAsmFileInfo(WORD fileId, DWORD totalLine, const char* fileName) {
  if (!m_curUnit) return FALSE;
  void* known = nullptr;
  // The names in the order they were recorded, as the file lists hand them out.
  if (!m_curUnit->files.Lookup(fileName, known)) {
    m_curUnit->files.SetAt(fileName, new fileInfo{fileId, totalLine});
    m_curUnit->fileNames.AddTail(fileName);
  }
  m_curUnit->makeFileId(fileId).fileName = fileName;
  return TRUE;
}

BOOL CAsmDbgInfo::setContent(DWORD startAdr, DWORD endAdr) {
  if (!m_curUnit) return FALSE;
  m_curUnit->ranges.AddTail(adrInfo{startAdr, endAdr});
  m_contents.insert(new contentInfo{m_curUnit, startAdr, endAdr});
  return TRUE;
}

BOOL CAsmDbgInfo::setAsmLineNo(WORD fileId, DWORD lineNo, DWORD address) {
  return setAsmLineNo(fileId, lineNo, 0, 0, address);
}

// The address table keeps one entry per address: an entry that repeats the address of the
// one before it only renumbers that one (a later line, or another file) and stays in its
// own line table alone.
BOOL CAsmDbgInfo::setAsmLineNo(WORD fileId, DWORD lineNo, WORD cValue1, WORD cValue2, DWORD address) {
  if (!m_curUnit) return FALSE;
  auto* entry = new lineAdrInfo{lineNo, cValue1, cValue2, address, m_maxAddress, fileId};
  AddressTable& table = m_curUnit->addresses;
  lineAdrInfo* last = table.lastInserted();
  if (last && last->startAdr == address) {
    if (last->lineNo < lineNo || last->fileId != fileId) {
      last->lineNo = lineNo;
      last->fileId = fileId;
    }
  } else {
    if (last) last->endAdr = last->startAdr < address ? address - 1 : m_maxAddress;
    if (!table.insert(entry)) {
      delete entry;
      return FALSE;
    }
  }
  m_curUnit->makeFileId(fileId).lines.insert(entry);
  return TRUE;
}

CStringList* CAsmDbgInfo::getUnitAll() { return m_unitNames.IsEmpty() ? nullptr : &m_unitNames; }

unitInfo* CAsmDbgInfo::getUnitInfo(const char* unitName) const {
  void* value = nullptr;
  return m_units.Lookup(unitName, value) ? static_cast<unitInfo*>(value) : nullptr;
}

contentInfo* CAsmDbgInfo::getContentInfo(DWORD address) const { return m_contents.findByAddress(address); }

unitInfo* CAsmDbgInfo::unitOfAddress(DWORD address) {
  contentInfo* content = getContentInfo(address);
  if (!content) {
    setError(DBG_ERR_NO_CONTENT);
    return nullptr;
  }
  return content->unit;
}

BOOL CAsmDbgInfo::findAsmUnitName(DWORD address) {
  unitInfo* unit = unitOfAddress(address);
  if (!unit) return FALSE;
  m_unitName = unit->name;
  return TRUE;
}

BOOL CAsmDbgInfo::findUnitRange(const char* unitName) {
  unitInfo* unit = unitNamed(unitName);
  if (!unit) return FALSE;
  m_unitRange = unit->ranges;
  return TRUE;
}

CStringList* CAsmDbgInfo::getAsmFileAll(const char* unitName) {
  unitInfo* unit = unitNamed(unitName);
  return !unit || unit->fileNames.IsEmpty() ? nullptr : &unit->fileNames;
}

unitInfo* CAsmDbgInfo::unitNamed(const char* unitName) {
  unitInfo* unit = getUnitInfo(unitName);
  if (!unit) setError(DBG_ERR_NO_UNIT);
  return unit;
}

fileInfo* CAsmDbgInfo::fileNamed(unitInfo* unit, const char* fileName, DWORD missingError) {
  void* value = nullptr;
  if (unit && unit->files.Lookup(fileName, value)) return static_cast<fileInfo*>(value);
  if (unit) setError(missingError);
  return nullptr;
}

BOOL CAsmDbgInfo::findTotalLine(const char* unitName, const char* fileName) {
  fileInfo* file = fileNamed(unitNamed(unitName), fileName, DBG_ERR_NO_FILE_LINES);
  if (!file) return FALSE;
  m_totalLine = file->totalLine;
  return TRUE;
}

// The address-table entry of the unit whose content holds the address (errors 1, 5).
lineAdrInfo* CAsmDbgInfo::entryAt(DWORD address) {
  contentInfo* content = getContentInfo(address);
  if (!content) {
    setError(DBG_ERR_NO_CONTENT);
    return nullptr;
  }
  lineAdrInfo* entry = content->unit->addresses.findByAddress(address);
  if (!entry) setError(DBG_ERR_NO_ENTRY);
  return entry;
}

BOOL CAsmDbgInfo::findAsmLine(DWORD address) {
  lineAdrInfo* entry = entryAt(address);
  if (!entry) return FALSE;
  unitInfo* unit = getContentInfo(address)->unit;
  fileIdInfo* file = unit->fileIdAt(entry->fileId);
  m_line = lineInfo{unit->name, file ? file->fileName : CString(), entry->lineNo, entry->cValue1,
                    entry->cValue2, entry->startAdr, entry->endAdr};
  return TRUE;
}

BOOL CAsmDbgInfo::isAsmFirstAddress(DWORD address) {
  lineAdrInfo* entry = entryAt(address);
  if (!entry) return FALSE;
  if (entry->startAdr != address) {
    setError(DBG_ERR_NO_ENTRY);
    return FALSE;
  }
  return TRUE;
}

BOOL CAsmDbgInfo::findAsmAddress(const char* unitName, const char* fileName, DWORD lineNo) {
  unitInfo* unit = unitNamed(unitName);
  fileInfo* known = fileNamed(unit, fileName, DBG_ERR_NO_FILE);
  if (!known) return FALSE;
  fileIdInfo* file = unit->fileIdAt(known->fileId);
  if (!file || !file->lines.root()) {
    setError(DBG_ERR_NO_LINE);
    return FALSE;
  }
  file->lines.collectKey(lineNo, m_lineScratch);
  if (m_lineScratch.IsEmpty()) {
    setError(DBG_ERR_NO_LINE);
    return FALSE;
  }
  m_address.RemoveAll();
  for (POSITION pos = m_lineScratch.GetHeadPosition(); pos;) {
    const lineAdrInfo* entry = m_lineScratch.GetNext(pos);
    m_address.AddTail(adrInfo{entry->startAdr, entry->endAdr});
  }
  return TRUE;
}

// For each content range in ascending order: the address-table entry that starts inside
// the range and runs past its end is cut back to the range end.
void CAsmDbgInfo::clipLineEnds() {
  m_contents.forEach([](contentInfo* range) {
    for (lineAdrPage* page = range->unit->addresses.root(); page;) {
      int i = 0;
      while (i < page->count && page->items[i]->startAdr < range->startAdr) ++i;
      while (i < page->count && page->items[i]->endAdr < range->endAdr) ++i;
      if (i < page->count) {
        lineAdrInfo* entry = page->items[i];
        if (entry->startAdr <= range->endAdr && entry->endAdr >= range->endAdr) {
          entry->endAdr = range->endAdr;
          return;
        }
      }
      page = page->children[i];
    }
  });
}

void CAsmDbgInfo::freeUnit(unitInfo* unit) {
  removeSymNameMap(unit->localSyms);
  delete unit;
}

// Empties the store for another program; reserved symbols stay.
void CAsmDbgInfo::removeAll() {
  removeSymNameMap(m_segSyms);
  removeSymNameMap(m_comSyms);
  removeSymNameMap(m_pubSyms);
  removeSymNameMap(m_userSyms);
  m_unitNames.RemoveAll();
  m_contents.release(true);
  for (POSITION pos = m_units.GetStartPosition(); pos;) {
    CString key;
    void* value = nullptr;
    m_units.GetNextAssoc(pos, key, value);
    freeUnit(static_cast<unitInfo*>(value));
  }
  m_units.RemoveAll();
  m_curUnit = nullptr;
  m_nameSearch = NameSearch{};
  m_valueSearch = ValueSearch{};
  m_lineScratch.RemoveAll();
}
