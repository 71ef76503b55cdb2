// The named option sets of a project: compile/assemble sets (projectCcQezOption) for Tarn
// and Kasmo, target sets (projectTargetOption) for Trel and Wyst. A record holds values
// only, so a copy is always deep. A store keeps the records of one kind by name and the
// names in their display order; "_default" is created first and can never be deleted.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ostra/SetCollections.h"
#include "platform/afx/CList.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CString.h"

namespace ostra {

inline constexpr const char* kDefaultSetName = "_default";

// The four range lists of a set in their order: ROM, RAM, NVRAM, code segment 0.
using RangeLists = std::array<CAdrsRangeCollection*, 4>;
using ConstRangeLists = std::array<const CAdrsRangeCollection*, 4>;

// Numbers kept as decimal text are the option pages' own; the project file stores them as
// numbers. A new record has the values of a new project's "_default" set.
struct projectCcQezOption {
  CString mcuName = "MJ5";
  int memoryModel = 0;
  int dataAccess = 0;
  int prohibitFar = 0;
  int ansiExtensions = 1;
  int caseSensitiveSymbols = 1;
  int generalBranch = 0;
  int japaneseEncoding = 0;
  int debugInfo = 1;
  int changeIdentifierLength = 0;
  CString identifierLength = "31";
  CString compilerExtraOptions;
  CString assemblerExtraOptions;
  int stopOnWarning = 0;
  CString includePath;
  CString intermediatePath;
  CString printPath;
  CString prototypePath;
  int optimizeLevel = 0;
  int localsOnStack = 1;
  int aliasCheck = 1;
  int romWindow = 1;
  int specifyStackSize = 0;
  CString stackSize = "1024";
  int stackProbe = 0;
  int unsignedChar = 0;
  int pragmaSpaceDelimiters = 0;
  int segmentNaming = 0;
  int fastEmulationLibrary = 0;
  int outputObject = 1;
  int specialPacking = 0;
  int warningLevel = 1;
  int checkSegmentDefinition = 1;
  int checkDirectiveSyntax = 1;
  int checkExpression = 1;
  int checkAddressing = 1;
  int checkSfrAccess = 1;
  int checkRomWindow = 1;
  int prohibitNoPrototype = 0;
  int specifiedWarningsAsErrors = 0;
  CString errorWarningCodes;
  int allWarningsAsErrors = 0;
  CAdrsRangeCollection romRanges;
  CAdrsRangeCollection ramRanges;
  CAdrsRangeCollection nvramRanges;
  CAdrsRangeCollection code0Ranges;
  int errorList = 0;
  CString errorListExt = "ler";
  int callTree = 0;
  CString callTreeExt = "cal";
  int prototypeList = 0;
  CString prototypeListExt = "pro";
  int preprocessList = 0;
  CString preprocessListExt = "i";
  int keepComments = 0;
  int variableMapInfo = 0;
  int printFile = 1;
  CString printFileExt = "prn";
  int printAsmListing = 1;
  int printSymbolTable = 0;
  int printCrossReference = 0;
  int pageLengthOn = 0;
  CString pageLength = "60";
  int pageWidthOn = 0;
  CString pageWidth = "79";
  int expandTabs = 0;
  CString tabSpaces = "8";
  int externDeclFile = 0;
  CString externDeclExt = "ext";
  int printInstructionFlags = 0;
  int saveBuildLog = 0;
  CString buildLogPath;
  CProjectMacroCollection macros;

  RangeLists rangeLists() { return {&romRanges, &ramRanges, &nvramRanges, &code0Ranges}; }
  ConstRangeLists rangeLists() const { return {&romRanges, &ramRanges, &nvramRanges, &code0Ranges}; }
};

struct projectTargetOption {
  int specifyStackSize = 0;
  CString stackSize = "1024";
  int debugInfo = 1;
  int publicSymbolList = 0;
  int searchEmulationLibraries = 1;
  int suppressUnresolvedErrors = 0;
  CString outputPath;
  int useStartupRoutine = 1;
  CString extraObjects;
  CString extraLibraries;
  CString extraOptions;
  int stopOnWarning = 0;
  int createHex = 0;
  int hexFormat = 0;
  int hexDebugInfo = 0;
  CString hexOutputPath;
  CAdrsRangeCollection romRanges;
  CAdrsRangeCollection ramRanges;
  CAdrsRangeCollection nvramRanges;
  CAdrsRangeCollection code0Ranges;
  int romWindowOn = 0;
  std::uint32_t romWindowStart = 0;
  std::uint32_t romWindowEnd = 0;
  int allowMemoryInfoDifferences = 0;
  int codeSegmentsOn = 0;
  CString codeSegments = "0";
  int tableSegmentsOn = 0;
  CString tableSegments = "0";
  int dataSegmentsOn = 0;
  CString dataSegments = "0";
  int bitSegmentsOn = 0;
  CString bitSegments = "0";
  int nvdataSegmentsOn = 0;
  CString nvdataSegments = "0";
  int nvbitSegmentsOn = 0;
  CString nvbitSegments = "0";
  int segmentPriorityOn = 0;
  CString segmentPriority = "0";
  int combineSegmentsOn = 0;
  CString segmentCombination = "0";

  RangeLists rangeLists() { return {&romRanges, &ramRanges, &nvramRanges, &code0Ranges}; }
  ConstRangeLists rangeLists() const { return {&romRanges, &ramRanges, &nvramRanges, &code0Ranges}; }
};

// A set name becomes a response-file name and a word of a command line: no "/", "\",
// ":", blank, ";", "#" or control character, and not "." or "..". The empty name is one.
bool IsUsableSetName(std::string_view name);

// The sets of one kind: every listed name has its record in the map and no other record
// is there. Names compare exactly.
template <class RECORD>
class OptionSetStore {
 public:
  OptionSetStore() = default;
  OptionSetStore(const OptionSetStore& other) { *this = other; }
  OptionSetStore& operator=(const OptionSetStore& other) {
    if (this == &other) return *this;
    RemoveAll();
    for (POSITION pos = other.m_listNames.GetHeadPosition(); pos;) {
      const CString& name = other.m_listNames.GetNext(pos);
      Add(name, *other.Find(name));
    }
    return *this;
  }
  ~OptionSetStore() { RemoveAll(); }

  // Stores a copy under the name, replacing a record of that name (which keeps its place).
  RECORD& Add(const CString& name, const RECORD& record) {
    RECORD* copy = new RECORD(record);
    RECORD* old = nullptr;
    if (m_map.Lookup(name, old))
      delete old;
    else
      m_listNames.AddTail(name);
    m_map.SetAt(name, copy);
    return *copy;
  }
  RECORD* Find(const CString& name) const {
    RECORD* record = nullptr;
    return m_map.Lookup(name, record) ? record : nullptr;
  }
  // The first set of the list stays; false for it and for a name not there.
  bool Delete(const CString& name) {
    POSITION pos = m_listNames.Find(name);
    if (!pos || pos == m_listNames.GetHeadPosition()) return false;
    delete Find(name);
    m_map.RemoveKey(name);
    m_listNames.RemoveAt(pos);
    return true;
  }
  void RemoveAll() {
    for (POSITION pos = m_map.GetStartPosition(); pos;) {
      CString name;
      RECORD* record = nullptr;
      m_map.GetNextAssoc(pos, name, record);
      delete record;
    }
    m_map.RemoveAll();
    m_listNames.RemoveAll();
  }
  int GetCount() const { return m_listNames.GetCount(); }

  CMap<CString, LPCTSTR, RECORD*, RECORD*> m_map;
  CStringList m_listNames;
};

using CcQezSetStore = OptionSetStore<projectCcQezOption>;
using TargetSetStore = OptionSetStore<projectTargetOption>;

}  // namespace ostra
