// The C-level debug store of the loaded program, on top of the assembler-level store it
// derives from: per unit its static globals, tags, typedefs and functions; per function
// its blocks, arguments, locals, block-scoped tags and typedefs, labels and return
// offset; program-wide the globals, file-scope tags and typedefs, and the SFRs.
//
// Memory holds only names, scopes and record offsets: each look-up reads its record back
// from the debug file, which must stay as it was loaded (a changed file is refused).
#pragma once

#include "ambrel/CAsmDbgInfo.h"
#include "platform/afx/CFile.h"
#include "quarn/DebugFile.h"
#include "quarn/QuarnExport.h"

// Record kinds of the C-level operations.
enum : WORD {
  CDB_GLOBAL = 1, CDB_STATIC_GLOBAL = 2, CDB_LOCAL = 4, CDB_STATIC_LOCAL = 8, CDB_STRUCT = 16,
  CDB_UNION = 32, CDB_ENUM = 64, CDB_TYPEDEF = 128, CDB_ARGUMENT = 256
};

// Error numbers of the C level, in the base's error number.
enum : DWORD {
  CDB_ERR_DEFINED = 100,       // the name is already defined
  CDB_ERR_FILE_CHANGED = 101,  // the debug file is missing or changed since it was loaded
  CDB_ERR_BAD_RECORD = 102     // an offset or length read lies outside the file's records
};

// One element of a type description, outermost first.
struct Hierarchy {
  BYTE kind = 0;  // 0 base type, 1 array, 2 function, 3 pointer
  WORD value1 = 0;
  WORD value2 = 0;
  WORD value3 = 0;
};
using HierarchyList = CList<Hierarchy>;

struct unitCInfo;

struct resultVarRecord {
  unitCInfo* unit = nullptr;
  WORD kind = 0;
  BYTE firstAttr = 0;
  WORD firstNumber = 0;
  BYTE attrFlags = 0;
  DWORD size = 0;
  DWORD address = 0;
  BYTE segment = 0;
  CString name;
  bool hasType = false;
  HierarchyList type;
};
using VarRecordList = CList<resultVarRecord>;

struct resultSuUnEnumRecord {
  WORD typeId = 0;
  WORD memberCount = 0;
  DWORD size = 0;
  CString tagName;
  VarRecordList* members = nullptr;
};

struct resultLabelRecord {
  unitCInfo* unit = nullptr;
  DWORD address = 0;
  WORD value = 0;
  CString name;
};
struct resultLabelRecordList {
  BYTE segment = 0;
  CList<resultLabelRecord> labels;
};
using LabelRecordLists = CList<resultLabelRecordList>;

template <class VALUE>
using CNameMap = CMap<CString, LPCTSTR, VALUE, VALUE>;
template <class VALUE>
using CWordMap = CMap<WORD, WORD, VALUE, VALUE>;

// Block-scoped names: one entry per block, in the order added.
struct varEntry {
  WORD kind = 0;
  WORD blockId = 0;
  DWORD offset = 0;
};
struct varInfo {
  CList<varEntry> entries;
};

struct blockInfo {
  DWORD startAdr = 0;
  DWORD endAdr = 0;
};

struct funcBlkInfo {
  funcBlkInfo();
  ~funcBlkInfo();
  funcBlkInfo(const funcBlkInfo&) = delete;
  funcBlkInfo& operator=(const funcBlkInfo&) = delete;
  DWORD start() const { return startAdr; }
  DWORD end() const { return endAdr; }

  unitCInfo* unit = nullptr;
  CString name;
  CNameMap<DWORD> arguments;
  CNameMap<varInfo*> variables;
  CNameMap<varInfo*> localTags;
  CNameMap<varInfo*> localTypedefs;
  CDWordArray labels;
  CWordMap<blockInfo> blocks;
  DWORD startAdr = 0;
  DWORD endAdr = 0;
  DWORD retOffset = 0xFFFFFFFF;
};

struct unitCInfo {
  explicit unitCInfo(unitInfo* asmLevel);
  ~unitCInfo();
  unitCInfo(const unitCInfo&) = delete;
  unitCInfo& operator=(const unitCInfo&) = delete;

  unitInfo* asmUnit;
  CNameMap<DWORD> staticGlobals;
  CNameMap<DWORD> tags;
  CWordMap<DWORD> tagIds;
  CNameMap<DWORD> typedefs;
  CWordMap<funcBlkInfo*> funcs;
};

struct globalInfo {
  unitCInfo* unit = nullptr;
  DWORD offset = 0;
};

struct sfrInfo {
  BYTE firstAttr = 0;
  BYTE attrFlags = 0;
  DWORD size = 0;
  DWORD address = 0;
  BYTE segment = 0;
  CString name;
  bool hasType = false;
  HierarchyList type;
};

struct FuncBlkKey {
  static std::uint32_t of(const funcBlkInfo& f) { return f.startAdr; }
  static constexpr bool unique = false;
};
using FuncBlkTable = Dichotomy<funcBlkInfo, FuncBlkKey>;

class QUARN_API CQuarn : public CAsmDbgInfo {
 public:
  CQuarn();
  // Virtual, so that a store destroyed through this class frees its derived parts too.
  virtual ~CQuarn();

  // Loading cycle (the base's unit, file and line calls are forwarded).
  void startDbgInfo(const char* debugFile);
  void reStartDbgInfo(const char* debugFile);
  void endDbgInfo();
  BOOL startUnit(const char* unitName);
  void endUnit();
  BOOL setFileInfo(WORD fileId, DWORD totalLine, const char* fileName);

  // Names.
  BOOL setGlobalVar(const char* name, DWORD offset);
  BOOL setStaticGlobalVar(const char* name, DWORD offset);
  BOOL setStruct(WORD funcId, WORD blockId, WORD typeId, const char* name, DWORD offset);
  BOOL setUnion(WORD funcId, WORD blockId, WORD typeId, const char* name, DWORD offset);
  BOOL setEnum(WORD funcId, WORD blockId, WORD typeId, const char* name, DWORD offset);
  BOOL setTypedef(WORD funcId, WORD blockId, const char* name, DWORD offset);
  BOOL setSfr(BYTE firstAttr, BYTE attrFlags, DWORD size, DWORD address, BYTE segment, const char* name,
              const HierarchyList* type);

  // Functions and blocks.
  BOOL setFuncName(WORD funcId, const char* name);
  BOOL setBlk(WORD funcId, WORD blockId, DWORD startAdr, DWORD endAdr);
  BOOL setArgument(WORD funcId, const char* name, DWORD offset);
  BOOL setLocalVar(WORD funcId, WORD blockId, const char* name, DWORD offset);
  BOOL setStaticLocalVar(WORD funcId, WORD blockId, const char* name, DWORD offset);
  BOOL setLabel(WORD funcId, DWORD offset);
  BOOL setRetOffset(WORD funcId, WORD retOffset);

  // Forwarded look-ups; results through the base's get operations.
  BOOL findUnitName(DWORD address) { return findAsmUnitName(address); }
  BOOL findLine(DWORD address) { return findAsmLine(address); }
  BOOL isFirstAddress(DWORD address) { return isAsmFirstAddress(address); }
  BOOL findAddress(const char* unitName, const char* fileName, DWORD lineNo) {
    return findAsmAddress(unitName, fileName, lineNo);
  }
  CStringList* getFileAll(const char* unitName);

  // Functions.
  funcBlkInfo* getFuncInfo(DWORD address);
  funcBlkInfo* getFuncInfo(const char* funcName);
  BOOL findFuncName(DWORD address);
  CString getFuncName() const { return m_foundFunc ? m_foundFunc->name : CString(); }

  // Variables.
  BOOL findGlobal(const char* name);
  BOOL findStaticGlobal(const char* unitName, const char* name);
  BOOL findStaticGlobal(const char* name, DWORD address);
  BOOL findLocal(const char* name, DWORD address);
  BOOL findArgument(const char* name, DWORD address);
  resultVarRecord getVariableRecord() const { return m_varRecord; }
  BOOL findLocalAll(DWORD address);
  BOOL findLocalAll(const char* funcName);
  VarRecordList* getLocalAll() { return &m_varList; }
  BOOL findArgumentAll(DWORD address);
  BOOL findArgumentAll(const char* funcName);
  VarRecordList* getArgumentAll() { return &m_varList; }

  // Tags and types.
  BOOL findStruct(const char* name, DWORD address) { return findSuUnEnum(CDB_STRUCT, name, address); }
  BOOL findUnion(const char* name, DWORD address) { return findSuUnEnum(CDB_UNION, name, address); }
  BOOL findEnum(const char* name, DWORD address) { return findSuUnEnum(CDB_ENUM, name, address); }
  BOOL findStructId(WORD typeId, unitCInfo* unit) { return findSuUnEnumId(CDB_STRUCT, typeId, unit); }
  BOOL findUnionId(WORD typeId, unitCInfo* unit) { return findSuUnEnumId(CDB_UNION, typeId, unit); }
  BOOL findEnumId(WORD typeId, unitCInfo* unit) { return findSuUnEnumId(CDB_ENUM, typeId, unit); }
  resultSuUnEnumRecord* getSuUnEnumRecord() { return &m_suUnEnum; }
  BOOL findEnumMenba(const char* varName, DWORD value, DWORD address);
  CString getEnumMenba() const { return m_enumName; }
  BOOL findTypedef(const char* name, DWORD address) { return findTypedefMap(name, address); }
  resultVarRecord getTypedef() const { return m_varRecord; }

  // Labels.
  BOOL findLabel(const char* name, DWORD address);
  LabelRecordLists* getLabel() { return &m_labelLists; }
  BOOL findLabelAll(const char* funcName);
  LabelRecordLists* getLabelAll() { return &m_labelLists; }

  // Reads a type description at the record's position into the list; returns its byte
  // length. The J5 form reads one more word for a function element.
  virtual DWORD getHierarchy(DbgRecord& record, HierarchyList& list);

  // Used inside the store.
  funcBlkInfo* makeFuncBlk(WORD funcId);
  void setFuncId(WORD funcId, funcBlkInfo* func);
  BOOL setVarMap(WORD kind, WORD funcId, WORD blockId, const char* name, DWORD offset);
  BOOL setSuUnEnum(WORD kind, WORD funcId, WORD blockId, WORD typeId, const char* name, DWORD offset);
  unitCInfo* getUnitCInfo(const char* unitName) const;
  BOOL findVarMap(WORD kindMask, funcBlkInfo* func, const char* name, DWORD address, varEntry& chosen);
  BOOL findSuUnEnum(WORD kind, const char* name, DWORD address);
  BOOL findSuUnEnumId(WORD kind, WORD typeId, unitCInfo* unit);
  BOOL findTypedefMap(const char* name, DWORD address);
  BOOL setOneVarRecord(WORD kind, DWORD offset);
  BOOL setSuUnEnumRecord(WORD kind, DWORD offset);
  BOOL setEnumMenba(DWORD offset, DWORD value);
  void removeVarRecordList() { m_varList.RemoveAll(); }
  void removeLabelRecordList() { m_labelLists.RemoveAll(); }
  void removeAll();

  unitCInfo* currentCUnit() const { return m_curCUnit; }

 protected:
  DWORD readHierarchy(DbgRecord& record, HierarchyList& list, bool j5Form);

  // The function-level block number (the outermost block of a function).
  WORD m_funcLevelBlock = 1;

 private:
  bool openDebugFile(CDebugFile& file);
  bool readSizeField(CDebugFile& file, DWORD offset, WORD& size);
  bool setVarRecord(WORD kind, DbgRecord& record, DWORD offset, DWORD& next);
  bool readEntry(CDebugFile& file, WORD kind, DWORD offset);
  bool readVarFields(WORD kind, DbgRecord& record);
  bool readTagMembers(WORD kind, DbgRecord& record, WORD wanted, WORD& read);
  bool tagRecordAt(CDebugFile& file, DWORD offset, DbgRecord& record);
  bool nextTagRecord(CDebugFile& file, const DbgRecord& record, DbgRecord& next);
  bool readLabelRecord(CDebugFile& file, DWORD offset, const char* wanted, resultLabelRecordList& out);
  BOOL collectLocals(funcBlkInfo* func, const DWORD* address);
  BOOL collectArguments(funcBlkInfo* func);
  funcBlkInfo* enterFunc(funcBlkInfo* func);

  CString m_debugFile;
  CFileStatus m_loadedStatus;
  bool m_haveStatus = false;
  DbgRecordIndex m_recordIndex;
  unitCInfo* m_curCUnit = nullptr;
  CMapDbgInfoString m_cUnits;  // name -> unitCInfo*
  FuncBlkTable m_funcBlocks;
  CNameMap<globalInfo> m_globals;
  CNameMap<unitCInfo*> m_fileTags;
  CNameMap<unitCInfo*> m_fileTypedefs;
  CFileException m_fileError;
  resultVarRecord m_varRecord;
  VarRecordList m_varList;
  resultSuUnEnumRecord m_suUnEnum;
  CString m_enumName;
  LabelRecordLists m_labelLists;
  funcBlkInfo* m_foundFunc = nullptr;
  CNameMap<sfrInfo*> m_sfrs;
};
