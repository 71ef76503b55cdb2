// The assembler-level debug store of the loaded program: units (object modules) with
// their source files, line/address entries and content ranges, and the symbols of six
// kinds, searched by wild-card name and by value.
//
// Every operation that can fail returns 1 or 0 and leaves an error number for getErrorNo;
// a find operation is followed by its get operation, which returns what the last
// successful find of that family produced.
#pragma once

#include <cstdint>

#include "ambrel/AmbrelExport.h"
#include "ambrel/CMapDbgInfoString.h"
#include "ambrel/Dichotomy.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CList.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CString.h"

// Symbol type codes of the stores (not the codes of object files).
enum SYM_TYPE : BYTE {
  SYM_CODE = 0, SYM_DATA, SYM_BIT, SYM_EDATA, SYM_EBIT, SYM_NUMBER, SYM_CBIT,
  SYM_XDATA, SYM_NVDATA, SYM_NVBIT, SYM_TABLE, SYM_TBIT, SYM_NONE
};

// Symbol kinds, stored with every entry of the value map.
enum SYM_NUM_TYPE {
  SYM_SEGMENT = 1, SYM_COMMON = 2, SYM_PUBLIC = 3, SYM_LOCAL = 4, SYM_RESERVED = 5, SYM_USER = 6
};

// Class bits of the high half of a search mask.
enum : DWORD {
  SYM_CLASS_SEGMENT = 0x10000, SYM_CLASS_COMMON = 0x20000, SYM_CLASS_PUBLIC = 0x40000,
  SYM_CLASS_LOCAL = 0x80000, SYM_CLASS_RESERVED = 0x100000, SYM_CLASS_USER = 0x200000
};

// Error numbers of getErrorNo.
enum : DWORD {
  DBG_ERR_NO_CONTENT = 1, DBG_ERR_NO_UNIT = 2, DBG_ERR_NO_FILE = 3, DBG_ERR_NO_LINE = 4,
  DBG_ERR_NO_ENTRY = 5, DBG_ERR_NO_NAME = 6, DBG_ERR_NO_VALUE = 7, DBG_ERR_NO_SYMBOL = 8,
  DBG_ERR_BAD_NAME = 10, DBG_ERR_DEFINED = 11, DBG_ERR_NO_FILE_LINES = 12
};

struct symInfo {
  BYTE type = 0;
  BYTE place = 0;  // kept for the owner, never looked at
  BYTE segment = 0;
  DWORD value = 0;
  DWORD size = 0;
  CString name;
};

struct lineAdrInfo {
  DWORD lineNo = 0;
  WORD cValue1 = 0;
  WORD cValue2 = 0;
  DWORD startAdr = 0;
  DWORD endAdr = 0;
  WORD fileId = 0;
  DWORD start() const { return startAdr; }
  DWORD end() const { return endAdr; }
};

struct lineInfo {
  CString unitName;
  CString fileName;
  DWORD lineNo = 0;
  WORD cValue1 = 0;
  WORD cValue2 = 0;
  DWORD startAdr = 0;
  DWORD endAdr = 0;
};

struct adrInfo {
  DWORD startAdr = 0;
  DWORD endAdr = 0;
};

struct unitInfo;

struct contentInfo {
  unitInfo* unit = nullptr;
  DWORD startAdr = 0;
  DWORD endAdr = 0;
  DWORD start() const { return startAdr; }
  DWORD end() const { return endAdr; }
};

struct fileInfo {
  WORD fileId = 0;
  DWORD totalLine = 0;
};

struct AddressKey {
  static std::uint32_t of(const lineAdrInfo& e) { return e.startAdr; }
  static constexpr bool unique = true;
};
struct LineKey {
  static std::uint32_t of(const lineAdrInfo& e) { return e.lineNo; }
  static constexpr bool unique = false;
};
struct ContentKey {
  static std::uint32_t of(const contentInfo& c) { return c.startAdr; }
  static constexpr bool unique = false;
};

using lineAdrPage = DbgPage<lineAdrInfo>;
using AddressTable = Dichotomy<lineAdrInfo, AddressKey>;
using LineTable = Dichotomy<lineAdrInfo, LineKey>;
using ContentTable = Dichotomy<contentInfo, ContentKey>;
using LineAdrList = CTypedPtrList<CPtrList, lineAdrInfo*>;

// One source file number of a unit: its name and its line table (which owns the entries).
struct fileIdInfo {
  CString fileName;
  LineTable lines;
  ~fileIdInfo() { lines.release(true); }
};

struct unitInfo {
  explicit unitInfo(const CString& unitName);
  ~unitInfo();
  unitInfo(const unitInfo&) = delete;
  unitInfo& operator=(const unitInfo&) = delete;
  fileIdInfo* fileIdAt(WORD fileId) const;
  fileIdInfo& makeFileId(WORD fileId);

  CString name;
  CMapDbgInfoString files;  // file name -> fileInfo*
  CStringList fileNames;    // in the order they were recorded
  CMapDbgInfoString localSyms;
  AddressTable addresses;  // entries belong to the line tables
  CArray<fileIdInfo*, fileIdInfo*> fileIds;
  CList<adrInfo> ranges;
};

// One symbol filed under a linear value; the chain keeps insertion order.
struct symValueNode {
  int kind = 0;
  symInfo* sym = nullptr;
  symValueNode* next = nullptr;
};
struct symValueInfo {
  DWORD count = 0;
  symValueNode* head = nullptr;
};

class AMBREL_API CAsmDbgInfo {
 public:
  CAsmDbgInfo();
  ~CAsmDbgInfo();
  CAsmDbgInfo(const CAsmDbgInfo&) = delete;
  CAsmDbgInfo& operator=(const CAsmDbgInfo&) = delete;

  // End address of a line entry with no successor; the owner sets it before loading.
  DWORD m_maxAddress = 0xFFFFFFFF;

  // Loading cycle.
  void startDbgInfo();
  void reStartDbgInfo();
  void endDbgInfo();
  DWORD getErrorNo() const { return m_errorNo; }

  // Units, files, contents, lines (a startUnit comes first).
  BOOL startUnit(const char* unitName);
  void endUnit();
  BOOL setAsmFileInfo(WORD fileId, DWORD totalLine, const char* fileName);
  BOOL setContent(DWORD startAdr, DWORD endAdr);
  BOOL setAsmLineNo(WORD fileId, DWORD lineNo, WORD cValue1, WORD cValue2, DWORD address);
  BOOL setAsmLineNo(WORD fileId, DWORD lineNo, DWORD address);

  // Look-ups.
  CStringList* getUnitAll();
  BOOL findAsmUnitName(DWORD address);
  CString getUnitName() const { return m_unitName; }
  BOOL findUnitRange(const char* unitName);
  CList<adrInfo>* getUnitRange() { return &m_unitRange; }
  CStringList* getAsmFileAll(const char* unitName);
  BOOL findTotalLine(const char* unitName, const char* fileName);
  DWORD getTotalLine() const { return m_totalLine; }
  BOOL findAsmLine(DWORD address);
  lineInfo getLine() const { return m_line; }
  BOOL isAsmFirstAddress(DWORD address);
  BOOL findAsmAddress(const char* unitName, const char* fileName, DWORD lineNo);
  CList<adrInfo>* getAddress() { return &m_address; }

  // Symbols of each kind.
  BOOL setSegSym(const symInfo& sym);
  BOOL setComSym(const symInfo& sym);
  BOOL setPubSym(const symInfo& sym);
  BOOL setRsrvSym(const symInfo& sym);
  BOOL setLocalSym(const symInfo& sym);
  BOOL delSegSym(const char* name);
  BOOL delComSym(const char* name);
  BOOL delPubSym(const char* name);
  BOOL delRsrvSym(const char* name);
  BOOL delLocalSym(const char* name, const char* unitName);
  BOOL delLocalSym(const char* name, DWORD address);
  BOOL changeSegSym(const symInfo& sym);
  BOOL changeComSym(const symInfo& sym);
  BOOL changePubSym(const symInfo& sym);
  BOOL changeRsrvSym(const symInfo& sym);
  BOOL changeLocalSym(const symInfo& sym, const char* unitName);
  BOOL changeLocalSym(const symInfo& sym, DWORD address);
  BOOL addSymbol(const symInfo& sym);
  BOOL delSymbol(const char* name);
  BOOL changeSymbol(const symInfo& sym);
  BOOL delSymbolAll();
  BOOL delSymValue(const symInfo* sym);

  // Searches.
  BOOL findFirstSymName(const char* pattern, DWORD mask, const char* unitPattern);
  BOOL findFirstSymName(const char* pattern, DWORD mask, DWORD address);
  BOOL findNextSymName();
  symInfo getSymNameInfo() const { return m_nameMatch; }
  BOOL findFirstSymValue(DWORD value, DWORD mask);
  BOOL findNextSymValue();
  symInfo getSymValueInfo() const { return m_valueMatch; }

  // Used inside the store and by the C-level store.
  unitInfo* getUnitInfo(const char* unitName) const;
  contentInfo* getContentInfo(DWORD address) const;
  symInfo* findSymName(CMapDbgInfoString& map, int kind, DWORD mask, const char* pattern);
  symInfo* findSymValue(int kind, DWORD mask);
  BOOL setSymNameMap(CMapDbgInfoString& map, const symInfo& sym, int kind);
  void setSymValueMap(symInfo* sym, int kind);
  BOOL removeSymNameMap(CMapDbgInfoString& map);
  BOOL removeUserSym() { return removeSymNameMap(m_userSyms); }
  void removeAll();

  // Mask bit and value-map key of a symbol type (0 and the plain value outside 0..12).
  static DWORD typeMaskBit(BYTE type);
  static DWORD linearValue(const symInfo& sym);

 protected:
  void setError(DWORD errorNo) { m_errorNo = errorNo; }

 private:
  struct NameSearch {
    bool active = false;
    CString pattern;
    DWORD mask = 0;
    CString unitPattern;
    bool unitWalkStarted = false;
    unitInfo* unit = nullptr;
    int kind = 0;
    DWORD exhausted = 0;
  };
  struct ValueSearch {
    bool active = false;
    DWORD mask = 0;
    DWORD value = 0;
    int kind = 0;
    DWORD exhausted = 0;
    symValueInfo* entry = nullptr;
    int index = -1;
  };

  CMapDbgInfoString* mapOfKind(int kind);
  symInfo* nextLocalMatch();
  BOOL deleteFrom(CMapDbgInfoString& map, const char* name);
  BOOL changeIn(CMapDbgInfoString& map, const symInfo& sym, int kind);
  // The unit of that name (error 2 when none), and a file of a unit (the given error).
  unitInfo* unitNamed(const char* unitName);
  fileInfo* fileNamed(unitInfo* unit, const char* fileName, DWORD missingError);
  unitInfo* unitOfAddress(DWORD address);
  lineAdrInfo* entryAt(DWORD address);
  void clipLineEnds();
  void freeUnit(unitInfo* unit);

  DWORD m_errorNo = 0;
  unitInfo* m_curUnit = nullptr;
  CMapDbgInfoString m_units;  // name -> unitInfo*
  ContentTable m_contents;
  CStringList m_unitNames;
  CMapDbgInfoString m_segSyms;
  CMapDbgInfoString m_comSyms;
  CMapDbgInfoString m_pubSyms;
  CMapDbgInfoString m_rsrvSyms;
  CMapDbgInfoString m_userSyms;
  CMap<DWORD, DWORD, symValueInfo*, symValueInfo*> m_values;
  NameSearch m_nameSearch;
  ValueSearch m_valueSearch;
  LineAdrList m_lineScratch;
  CString m_unitName;
  CList<adrInfo> m_unitRange;
  DWORD m_totalLine = 0;
  CList<adrInfo> m_address;
  lineInfo m_line;
  symInfo m_nameMatch;
  symInfo m_valueMatch;
};
