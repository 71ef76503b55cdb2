// The payload of every record of the project file, field by field in file order, with the
// version in which each later field arrived. One function per record, for any archive of
// PidArchive.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "PidArchive.h"
#include "ostra/OptionSets.h"

namespace ostra::pid {

enum RecordType : std::uint8_t {
  kHeader = 1,
  kCcQezBegin = 3,
  kCcQezEnd = 4,
  kCcQezGeneral = 5,
  kCcQezDirectories = 6,
  kCcQezOptimisation = 7,
  kCcQezCodeGeneration = 8,
  kCcQezWarnings = 9,
  kCcQezListing = 10,
  kCcQezMemory = 11,
  kCcQezMacros = 12,
  kTargetBegin = 20,
  kTargetEnd = 21,
  kTargetGeneral = 22,
  kTargetMemory = 23,
  kTargetSegments = 24,
  kSourceFiles = 30,
  kLibraryFiles = 32,
  kOtherFiles = 33,
  kEditorWindows = 40,
};

const char* RecordName(int type);

struct PidHeader {
  CString application = "Ostra";
  int family = 4;
  int reserved = 0;
  CString targetSetName;
  std::uint32_t version = kFormatVersion;
};

struct PidInclude {
  CString path;  // project-relative, "\" separated
  int system = 0;
};
struct PidSource {
  CString path;
  CString setName;
  std::vector<PidInclude> includes;
  bool linkIncludes = true;  // not stored: up to 0x0104 the entries are read and not used
};
struct PidLibrary {
  CString path;
  int kind = -1;  // 1 object, 0 library; -1 in files that decide by the extension
};
struct PidWindow {
  CString path;
  std::array<std::uint32_t, 11> placement{};
};

// Counts of the file lists are words from 0x0104 on, bytes before.
template <class A>
int listCountWidth(const A& a) {
  return a.version() >= 0x0104 ? 2 : 1;
}

// A list of the archive: the count, then each element. The reader stops at the first
// element that fails, so a count larger than its record costs no more than the record.
template <class A, class T, class EACH>
void elements(A& a, const char* name, std::vector<T>& items, int width, EACH each) {
  auto n = static_cast<std::uint32_t>(items.size());
  if (!a.count(name, n, width)) return;
  if (!A::kReads) {
    for (std::uint32_t i = 0; i < n; ++i) each(items[i]);
    return;
  }
  items.clear();
  for (std::uint32_t i = 0; i < n && a.ok(); ++i) {
    a.beginItem(i);
    T item{};
    each(item);
    a.endItem();
    if (a.ok()) items.push_back(item);
  }
}

template <class A, class LIST>
void collection(A& a, const char* name, LIST& list, auto each) {
  using T = std::remove_cvref_t<decltype(list.GetHead())>;
  std::vector<T> items;
  if (!A::kReads)
    for (POSITION pos = list.GetHeadPosition(); pos;) items.push_back(list.GetNext(pos));
  elements(a, name, items, 1, each);
  // The reader appends at the tail of the set's list, as the file orders it.
  if (A::kReads)
    for (const T& item : items) list.AddTail(item);
}

template <class A>
void rangeLists(A& a, RangeLists lists) {
  const char* names[] = {"ROM ranges", "RAM ranges", "NVRAM ranges", "code segment 0 ranges"};
  for (int i = 0; i < 4; ++i)
    collection(a, names[i], *lists[i], [&a](CAdrsRangeNode& r) {
      a.dword("start", r.m_dwStart);
      a.dword("end", r.m_dwEnd);
    });
}

template <class A>
void headerRecord(A& a, PidHeader& h) {
  a.bstr("application", h.application);
  a.flag("family", h.family);
  a.flag("reserved", h.reserved);
  a.bstr("target set", h.targetSetName);
  a.word("version", h.version);
}

template <class A>
void setNameRecord(A& a, CString& name) {
  a.bstr("name", name);
}

template <class A>
void ccQezGeneralRecord(A& a, projectCcQezOption& s) {
  a.bstr("target MCU", s.mcuName);
  a.flag("memory model", s.memoryModel);
  a.flag("data access", s.dataAccess);
  a.flag("prohibit far access", s.prohibitFar, since(0x0170), 0);
  a.flag("ANSI extensions", s.ansiExtensions);
  a.flag("case-sensitive symbols", s.caseSensitiveSymbols);
  a.flag("general branch", s.generalBranch);
  a.flag("Kanji code", s.japaneseEncoding);
  a.flag("debug information", s.debugInfo);
  a.flag("change identifier length", s.changeIdentifierLength);
  a.bnum("identifier length", s.identifierLength);
  a.bstr("compiler options", s.compilerExtraOptions, above(0x0104), "");
  a.bstr("assembler options", s.assemblerExtraOptions, above(0x0104), "");
  a.flag("stop on warnings", s.stopOnWarning, above(0x0104), 0);
}

template <class A>
void ccQezDirectoriesRecord(A& a, projectCcQezOption& s) {
  a.wstr("include folders", s.includePath);
  a.wstr("intermediate folder", s.intermediatePath);
  a.wstr("listing folder", s.printPath);
  a.wstr("prototype folder", s.prototypePath, since(0x0103), "");
}

template <class A>
void ccQezOptimisationRecord(A& a, projectCcQezOption& s) {
  a.flag("optimisation level", s.optimizeLevel);
  a.flag("locals on stack", s.localsOnStack, since(0x0102), 1);
  a.flag("alias checks", s.aliasCheck);
}

template <class A>
void ccQezCodeGenerationRecord(A& a, projectCcQezOption& s) {
  a.flag("ROM window", s.romWindow);
  a.flag("specify stack size", s.specifyStackSize);
  a.wnum("stack size", s.stackSize);
  a.flag("stack probe", s.stackProbe);
  a.flag("unsigned char", s.unsignedChar);
  a.flag("pragma space", s.pragmaSpaceDelimiters);
  a.flag("segment naming", s.segmentNaming);
  a.flag("fast emulation library", s.fastEmulationLibrary);
  a.flag("output object", s.outputObject);
  a.flag("special packing", s.specialPacking, above(0x0150), 0);
}

template <class A>
void ccQezWarningsRecord(A& a, projectCcQezOption& s) {
  a.flag("warning level", s.warningLevel);
  a.flag("check segment definition", s.checkSegmentDefinition);
  a.flag("check directive syntax", s.checkDirectiveSyntax);
  a.flag("check expression", s.checkExpression);
  a.flag("check addressing", s.checkAddressing);
  a.flag("check SFR access", s.checkSfrAccess);
  a.flag("check ROM window", s.checkRomWindow);
  a.flag("prohibit no prototype", s.prohibitNoPrototype, above(0x0104), 0);
  a.flag("listed warnings as errors", s.specifiedWarningsAsErrors, above(0x0104), 0);
  a.bstr("warning codes", s.errorWarningCodes, above(0x0104), "");
  a.flag("all warnings as errors", s.allWarningsAsErrors, above(0x0104), 0);
}

template <class A>
void ccQezListingRecord(A& a, projectCcQezOption& s) {
  a.flag("error list", s.errorList);
  a.bstr("error list extension", s.errorListExt, since(0x0103), "ler");
  a.flag("call tree", s.callTree);
  a.bstr("call tree extension", s.callTreeExt);
  a.flag("prototype list", s.prototypeList);
  a.bstr("prototype list extension", s.prototypeListExt, since(0x0103), "pro");
  a.flag("preprocessed output", s.preprocessList);
  a.bstr("preprocessed output extension", s.preprocessListExt, since(0x0103), "i");
  a.flag("keep comments", s.keepComments);
  a.flag("mapping information", s.variableMapInfo, since(0x0102), 0);
  a.flag("print file", s.printFile);
  a.bstr("print file extension", s.printFileExt, since(0x0103), "prn");
  a.flag("assembler listing", s.printAsmListing);
  a.flag("symbol table", s.printSymbolTable);
  a.flag("cross reference", s.printCrossReference);
  a.flag("instruction flags", s.printInstructionFlags);
  a.flag("set page length", s.pageLengthOn);
  a.bnum("page length", s.pageLength);
  a.flag("set page width", s.pageWidthOn);
  a.bnum("page width", s.pageWidth);
  a.flag("set tab width", s.expandTabs);
  a.bnum("tab width", s.tabSpaces);
  a.unusedByte("old listing byte", before(0x0103));
  a.flag("external declarations", s.externDeclFile);
  a.bstr("external declarations extension", s.externDeclExt, since(0x0103), "ext");
  a.flag("save build log", s.saveBuildLog, since(0x0103), 0);
  a.wstr("build log path", s.buildLogPath, since(0x0103), "");
}

template <class A>
void ccQezMemoryRecord(A& a, projectCcQezOption& s) {
  rangeLists(a, s.rangeLists());
}

template <class A>
void ccQezMacrosRecord(A& a, projectCcQezOption& s) {
  collection(a, "macros", s.macros, [&a](CBuildMacroNode& m) {
    a.bstr("name", m.m_strName);
    a.bstr("text", m.m_strText);
    auto flag = static_cast<std::uint32_t>(m.m_nFlag) & 0xFFFF;
    a.word("flag", flag);
    m.m_nFlag = static_cast<std::int32_t>(flag);
  });
}

// The project's compile/assemble set name rides on every target set's general record;
// `projectSetPresent` tells whether this file's version carries it.
template <class A>
void targetGeneralRecord(A& a, projectTargetOption& t, CString& projectSetName, bool& projectSetPresent) {
  a.flag("specify stack size", t.specifyStackSize);
  a.wnum("stack size", t.stackSize);
  a.flag("debug information", t.debugInfo);
  a.flag("public symbols", t.publicSymbolList);
  a.flag("search emulation libraries", t.searchEmulationLibraries);
  a.flag("suppress unresolved errors", t.suppressUnresolvedErrors);
  a.flag("link start-up routine", t.useStartupRoutine, above(0x0104), t.searchEmulationLibraries != 0 ? 1 : 0);
  a.wstr("output folder", t.outputPath);
  a.wstr("additional objects", t.extraObjects, above(0x0104), "");
  a.wstr("additional libraries", t.extraLibraries, above(0x0104), "");
  a.wstr("additional linker options", t.extraOptions, above(0x0104), "");
  a.flag("stop on warnings", t.stopOnWarning, above(0x0104), 0);
  a.flag("create HEX file", t.createHex);
  a.flag("HEX format", t.hexFormat);
  a.flag("HEX debug information", t.hexDebugInfo);
  a.wstr("HEX output path", t.hexOutputPath);
  projectSetPresent = a.bstr("project set", projectSetName, above(0x0150), nullptr);
}

template <class A>
void targetMemoryRecord(A& a, projectTargetOption& t) {
  rangeLists(a, t.rangeLists());
  a.flag("specify ROM window", t.romWindowOn);
  a.dword("ROM window start", t.romWindowStart);
  a.dword("ROM window end", t.romWindowEnd);
  a.flag("allow differences", t.allowMemoryInfoDifferences);
}

template <class A>
void targetSegmentsRecord(A& a, projectTargetOption& t) {
  a.flag("CODE on", t.codeSegmentsOn);
  a.bstr("CODE", t.codeSegments);
  a.flag("TABLE on", t.tableSegmentsOn);
  a.bstr("TABLE", t.tableSegments);
  a.flag("DATA on", t.dataSegmentsOn);
  a.bstr("DATA", t.dataSegments);
  a.flag("BIT on", t.bitSegmentsOn);
  a.bstr("BIT", t.bitSegments);
  a.flag("NVDATA on", t.nvdataSegmentsOn);
  a.bstr("NVDATA", t.nvdataSegments);
  a.flag("NVBIT on", t.nvbitSegmentsOn);
  a.bstr("NVBIT", t.nvbitSegments);
  a.flag("priority on", t.segmentPriorityOn);
  a.bstr("priority", t.segmentPriority);
  a.flag("combine on", t.combineSegmentsOn);
  a.bstr("combine", t.segmentCombination);
}

template <class A>
void sourceFilesRecord(A& a, std::vector<PidSource>& sources) {
  int width = listCountWidth(a);
  elements(a, "sources", sources, width, [&a, width](PidSource& s) {
    a.bstr("path", s.path);
    a.bstr("set", s.setName);
    elements(a, "includes", s.includes, width, [&a](PidInclude& i) {
      a.bstr("path", i.path);
      a.flag("system", i.system);
    });
  });
}

template <class A>
void libraryFilesRecord(A& a, std::vector<PidLibrary>& libraries) {
  elements(a, "libraries", libraries, listCountWidth(a), [&a](PidLibrary& l) {
    a.bstr("path", l.path);
    a.flag("object", l.kind, above(0x0104), -1);
  });
}

template <class A>
void otherFilesRecord(A& a, std::vector<CString>& others) {
  elements(a, "files", others, listCountWidth(a), [&a](CString& path) { a.bstr("path", path); });
}

template <class A>
void editorWindowsRecord(A& a, std::vector<PidWindow>& windows) {
  elements(a, "windows", windows, 4, [&a](PidWindow& w) {
    static const char* const names[11] = {"length", "flags", "show", "max x", "max y", "min x",
                                          "min y", "left", "right", "top", "bottom"};
    a.bstr("path", w.path);
    for (int i = 0; i < 11; ++i) a.dword(names[i], w.placement[static_cast<std::size_t>(i)]);
  });
}

}  // namespace ostra::pid
