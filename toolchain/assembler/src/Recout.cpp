// The object file is made once pass 2 is over: every record comes from tables that the
// passes filled (the symbol table, the segments and areas, the content pairs, the debug
// collections), in the order the linker reads them.
#include "Recout.h"

#include <algorithm>

#include "Asm.h"
#include "Messages.h"
#include "objtools/ObjectRecord.h"
#include "platform/Path.h"

namespace kasmo {

namespace {

using objtools::ContinuedRecord;
using objtools::RecordBuilder;

constexpr const char* kModule = "recout.c";

struct Out {
  std::vector<std::uint8_t> bytes;
  void add(const std::vector<std::uint8_t>& record) { bytes.insert(bytes.end(), record.begin(), record.end()); }
  ContinuedRecord::Sink sink() {
    return [this](const std::vector<std::uint8_t>& r) { add(r); };
  }
};

// Little-endian entry bytes.
struct Entry {
  std::vector<std::uint8_t> b;
  Entry& byte(std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Entry& word(std::uint32_t v) { return byte(v).byte(v >> 8); }
  Entry& dword(std::uint32_t v) { return word(v).word(v >> 16); }
  Entry& name(const std::string& text) {
    std::size_t n = std::min<std::size_t>(text.size(), 255);
    byte(static_cast<std::uint32_t>(n));
    b.insert(b.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    return *this;
  }
};

void moduleHeader(Asm& a, Out& out) {
  RecordBuilder r;
  r.begin(objtools::MODULE_HEADER_RECORD);
  r.putName(a.files.moduleName.substr(0, 255));
  r.putByte(4);
  r.putByte(headerCoreId(a));
  r.putName(a.dev.map.target.substr(0, 255));
  r.putByte(1);
  r.putWord(0x013D);
  r.putByte(static_cast<std::uint8_t>(a.opt.memoryModel + 1));
  r.putByte(3);
  r.putByte(headerModelFlags(a));
  r.putByte(a.target.fastFloat ? 1 : 0);
  r.putByte(a.cVersion[2]);
  r.putByte(a.cVersion[1]);
  r.putByte(a.cVersion[0]);
  r.putWord(0);
  out.add(r.finish());
}

void rangeEntries(RecordBuilder& r, const std::vector<MemoryRange>& list, std::uint8_t kind) {
  for (const MemoryRange& m : list) {
    r.putWord(static_cast<std::uint16_t>(m.start));
    r.putWord(static_cast<std::uint16_t>(m.end));
    r.putByte(kind);
  }
}

void checkCount(Asm& a, std::size_t entries, std::uint32_t count, const char* what) {
  if (entries != count) reportInternal(a, what, kModule);
}

void memoryDefinition(Asm& a, Out& out) {
  const DeviceMemoryMap& m = a.dev.map;
  RecordBuilder r(0);
  r.begin(objtools::MEMORY_DEFINITION_RECORD);
  checkCount(a, m.ranges[RL_Code].size() + m.ranges[RL_NvRom].size(), m.groupCounts[RG_Program],
             "MEMORY_DEFINITION_RECORD:REPT_NUM for PM#0 defined by ");
  r.putByte(m.groupCounts[RG_Program]);
  rangeEntries(r, m.ranges[RL_Code], 0);
  rangeEntries(r, m.ranges[RL_NvRom], 2);
  r.putWord(static_cast<std::uint16_t>(m.swiVector.start));
  r.putWord(static_cast<std::uint16_t>(m.swiVector.end));
  if (m.romWindows.size() > 255) reportInternal(a, "MEMORY_DEFINITION_RECORD:REPT_NUM for ROMWIN defined by ", kModule);
  r.putByte(static_cast<std::uint8_t>(m.romWindows.size()));
  for (const RomWindowEntry& w : m.romWindows) {
    r.putWord(static_cast<std::uint16_t>(w.start));
    r.putWord(static_cast<std::uint16_t>(w.end));
    r.putByte(static_cast<std::uint8_t>(w.value));
  }
  bool window = a.target.romWindowMode == RW_Window;
  r.putByte(a.target.romWindowMode == RW_None ? 1 : 0);
  r.putWord(window ? static_cast<std::uint16_t>(a.target.windowStart) : 0);
  r.putWord(window ? static_cast<std::uint16_t>(a.target.windowEnd) : 0);
  checkCount(a, m.ranges[RL_Data].size() + m.ranges[RL_NvRam].size(), m.groupCounts[RG_Data],
             "MEMORY_DEFINITION_RECORD:REPT_NUM for DM#0 defined by ");
  r.putByte(m.groupCounts[RG_Data]);
  rangeEntries(r, m.ranges[RL_Data], 1);
  rangeEntries(r, m.ranges[RL_NvRam], 2);
  r.putWord(static_cast<std::uint16_t>(m.sfr.start));
  r.putWord(static_cast<std::uint16_t>(m.sfr.end));
  r.putWord(static_cast<std::uint16_t>(m.internalRam.start));
  r.putWord(static_cast<std::uint16_t>(m.internalRam.end));
  r.putByte(static_cast<std::uint8_t>(m.codeSegments));
  r.putByte(static_cast<std::uint8_t>(m.dataSegments));
  checkCount(a, m.ranges[RL_ExtRom].size() + m.ranges[RL_ExtRam].size() + m.ranges[RL_ExtNv].size(),
             m.groupCounts[RG_Extended], "MEMORY_DEFINITION_RECORD:REPT_NUM for EXTMEM defined by ");
  r.putByte(m.groupCounts[RG_Extended]);
  const std::pair<RangeList, std::uint8_t> extended[] = {{RL_ExtRom, 0}, {RL_ExtRam, 1}, {RL_ExtNv, 2}};
  for (const auto& [list, kind] : extended) {
    for (const MemoryRange& e : m.ranges[list]) {
      r.putByte(static_cast<std::uint8_t>(e.startSeg));
      r.putWord(static_cast<std::uint16_t>(e.start));
      r.putByte(static_cast<std::uint8_t>(e.endSeg));
      r.putWord(static_cast<std::uint16_t>(e.end));
      r.putByte(kind);
    }
  }
  out.add(r.finish());
}

bool withAsmDebug(std::uint32_t effective) { return (effective & OF_Debug) != 0; }
bool withCDebug(const Asm& a) { return (a.opt.assemblyFlags & AF_CDebug) || a.cFileSeen; }

void debugInformation(Asm& a, Out& out, std::uint32_t effective) {
  RecordBuilder r;
  r.begin(objtools::DEBUG_INFORMATION_RECORD);
  r.putName(a.files.moduleName.substr(0, 255));
  r.putByte(static_cast<std::uint8_t>((withAsmDebug(effective) ? 1 : 0) | (withCDebug(a) ? 2 : 0)));
  r.putLong(0);
  out.add(r.finish());
}

void absoluteAreas(Asm& a, Out& out) {
  ContinuedRecord list(objtools::SEGMENT_DEFINITION_RECORD, out.sink());
  for (const AreaRecord& area : a.seg.areas) {
    Entry e;
    e.byte(0).word(0).byte(objectUsage(area.usage)).word(0).byte(area.physState);
    e.byte(area.overlay ? area.overlayPhysSeg : area.physSeg).dword(area.overlay ? area.overlayStart : area.start);
    e.byte(area.physState).byte(area.physSeg).dword(area.start).dword(area.size).byte(0).word(0).name("");
    list.add(e.b);
  }
  list.flush();
}

template <typename Fn>
void forEachIndexed(Asm& a, IndexTableId table, Fn fn) {
  for (std::uint32_t i = 1; i <= a.sym.index[table].counter; ++i)
    if (SymbolRecord* s = findByIndex(a, i, table)) fn(*s);
}

void segments(Asm& a, Out& out) {
  ContinuedRecord list(objtools::SEGMENT_DEFINITION_RECORD, out.sink());
  forEachIndexed(a, IT_Segments, [&](SymbolRecord& s) {
    const SegmentRecord& r = *s.segment;
    std::uint32_t size = r.size;
    Entry e;
    e.byte(0).word(s.val.relocBase).byte(objectUsage(s.val.usage)).word(r.attribute).byte(0).byte(0).dword(0);
    e.byte(s.val.physState).byte(s.val.physSeg).dword(0).dword(size).byte(r.kind).word(0).name(s.name);
    list.add(e.b);
  });
  list.flush();
}

void communals(Asm& a, Out& out) {
  ContinuedRecord list(objtools::COMMUNAL_DEFINITION_RECORD, out.sink());
  forEachIndexed(a, IT_Communals, [&](SymbolRecord& s) {
    Entry e;
    e.byte(0).word(s.val.relocBase).byte(objectUsage(s.val.usage)).word(0).byte(s.val.physState);
    e.byte(s.val.physSeg).dword(0).dword(s.communal->words[0]).name(s.name);
    list.add(e.b);
  });
  list.flush();
}

// The fields a public definition and an assembler symbol entry share.
Entry symbolFields(const SymbolRecord& s) {
  Entry e;
  e.word(s.val.relocBase).byte(objectUsage(s.val.usage)).word(0).byte(s.val.flags & VF_DotBit);
  e.byte(s.val.physState).byte(s.val.physSeg).dword(s.val.value).name(s.name);
  return e;
}

template <typename Fn>
void forEachSymbol(Asm& a, Fn fn) {
  for (SymbolRecord* s : symbolsInBucketOrder(a)) fn(*s);
}

void publics(Asm& a, Out& out) {
  ContinuedRecord list(objtools::PUBLIC_DEFINITION_RECORD, out.sink());
  forEachSymbol(a, [&](SymbolRecord& s) {
    if (!(s.flags & SF_Public)) return;
    Entry e;
    e.byte(0);
    Entry fields = symbolFields(s);
    e.b.insert(e.b.end(), fields.b.begin(), fields.b.end());
    list.add(e.b);
  });
  list.flush();
}

void externals(Asm& a, Out& out) {
  ContinuedRecord list(objtools::EXTERNAL_DEFINITION_RECORD, out.sink());
  forEachIndexed(a, IT_Externals, [&](SymbolRecord& s) {
    Entry e;
    e.byte(0).word(s.val.relocBase).byte(objectUsage(s.val.usage)).byte(s.val.physState).byte(0).name(s.name);
    list.add(e.b);
  });
  list.flush();
}

void contents(Asm& a, Out& out) {
  for (const ContentRecord& c : a.content.finished) {
    RecordBuilder r;
    r.begin(objtools::CONTENT_RECORD);
    r.putByte(c.physSeg);
    r.putLong(c.address);
    r.putWord(c.segment);
    r.putByte(c.usage);
    r.putBytes(c.bytes);
    out.add(r.finish());
    if (c.fixups.empty()) continue;
    RecordBuilder f;
    f.begin(objtools::FIXUP_RECORD);
    for (const FixupEntry& x : c.fixups) {
      f.putWord(x.position);
      f.putByte(x.flags);
      f.putByte(x.relocOp);
      f.putByte(x.shift);
      f.putByte(x.type);
      f.putByte(x.baseKind);
      f.putWord(x.relocBase);
      f.putByte(x.physState);
      f.putByte(x.physSeg);
      f.putLong(x.value);
      f.putByte(x.usage);
    }
    out.add(f.finish());
  }
}

void scope(Asm& a, Out& out, std::uint8_t which) {
  RecordBuilder r;
  r.begin(objtools::SCOPE_RECORD);
  r.putByte(which);
  r.putName(a.files.moduleName.substr(0, 255));
  out.add(r.finish());
}

void asmSymbols(Asm& a, Out& out, bool publicOnes) {
  ContinuedRecord list(objtools::ASM_DEBUG_RECORD, out.sink());
  std::uint8_t subtype = publicOnes ? 1 : 0;
  list.setHeader(std::span<const std::uint8_t>(&subtype, 1));
  forEachSymbol(a, [&](SymbolRecord& s) {
    if (s.val.kind != SK_Value || (s.flags & SF_Predefined)) return;
    if (((s.flags & SF_Public) != 0) != publicOnes) return;
    list.add(symbolFields(s).b);
  });
  list.flush();
}

void asmFiles(Asm& a, Out& out) {
  ContinuedRecord list(objtools::ASM_DEBUG_RECORD, out.sink());
  const std::uint8_t header[] = {2, 0, 0};
  list.setHeader(header, 1);
  for (std::size_t i = 0; i < a.asmDebug.files.size(); ++i) {
    const AsmSourceFile& f = a.asmDebug.files[i];
    Entry e;
    e.word(static_cast<std::uint32_t>(i)).dword(f.lines).name(f.name);
    list.add(e.b);
  }
  list.flush();
}

void asmLines(Asm& a, Out& out) {
  for (const ContentRecord& c : a.content.finished) {
    if (c.lines.empty()) continue;
    RecordBuilder r;
    r.begin(objtools::ASM_DEBUG_RECORD);
    r.putByte(3);
    r.putWord(c.segment);
    r.putWord(c.fileNumber);
    r.putByte(c.physSeg);
    r.putLong(c.baseLine);
    for (const LineEntry& l : c.lines) {
      r.putWord(l.lineOffset);
      r.putLong(l.address);
    }
    out.add(r.finish());
  }
}

void asmDebugGroup(Asm& a, Out& out) {
  scope(a, out, 0);
  asmSymbols(a, out, false);
  asmSymbols(a, out, true);
  if (a.opt.assemblyFlags & AF_AsmDebug) {
    asmFiles(a, out);
    asmLines(a, out);
  }
  scope(a, out, 3);
}

void moduleEnd(Asm& a, Out& out) {
  out.add(objtools::emptyRecord(objtools::MODULE_TRAILER_RECORD));
  RecordBuilder r;
  r.begin(objtools::MODULE_END_RECORD);
  r.putName(a.files.moduleName.substr(0, 255));
  r.putWord(0);
  out.add(r.finish());
}

}  // namespace

std::uint8_t headerCoreId(const Asm& a) { return a.dev.map.coreIndex > 0 ? static_cast<std::uint8_t>(a.dev.map.coreIndex) : 0; }

std::uint8_t headerModelFlags(const Asm& a) {
  std::uint8_t flags = a.opt.dataModel == kDataNear ? 1 : 2;
  if (a.opt.assemblyFlags & AF_GeneralBranch) flags |= 4;
  if ((a.opt.zeMode & 0x03) == 2) {
    std::uint8_t ze = (a.opt.zeMode & 0x10) ? 3 : (a.opt.zeMode & 0x08) ? 2 : 1;
    flags |= static_cast<std::uint8_t>(ze << 3);
  }
  return flags;
}


namespace {

// The name a source file is listed under: at most 127 characters, a trailing "." removed.
std::string storedFileName(const std::string& name) {
  std::string stored = name.substr(0, 127);
  if (!stored.empty() && stored.back() == '.') stored.pop_back();
  return stored;
}

}  // namespace

std::uint16_t registerAsmFile(Asm& a, const std::string& name) {
  std::string stored = storedFileName(name);
  auto& files = a.asmDebug.files;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (files[i].name == stored) return static_cast<std::uint16_t>(i);
  files.push_back({stored, 0});
  return static_cast<std::uint16_t>(files.size() - 1);
}

std::uint16_t asmFileNumber(Asm& a, const std::string& name) {
  std::string stored = storedFileName(name);
  const auto& files = a.asmDebug.files;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (files[i].name == stored) return static_cast<std::uint16_t>(i);
  reportInternal(a, "Get_ASM_FileID() defined by ", kModule);
}

void setAsmTotalLines(Asm& a, const std::string& name, std::uint32_t lines) {
  std::string stored = storedFileName(name);
  for (AsmSourceFile& f : a.asmDebug.files) {
    if (f.name == stored) {
      f.lines = lines;
      return;
    }
  }
  reportInternal(a, "Set_ASM_TotalLines() defined by ", kModule);
}

void addAsmLine(Asm& a, std::uint32_t bytesWritten) {
  if (a.pass != P_Two || !(a.opt.assemblyFlags & AF_AsmDebug) || bytesWritten == 0) return;
  ContentRecord& c = a.content.current;
  if (c.lines.empty()) c.baseLine = a.stmt.lineNo;
  std::uint32_t location = a.loc.inOverlay ? a.loc.overlayLocation : a.loc.location;
  c.lines.push_back({static_cast<std::uint16_t>(a.stmt.lineNo - c.baseLine), location - bytesWritten});
}

namespace {

// The content and fix-up records are most of the file: room for them is taken at once.
std::size_t contentRecordBytes(const Asm& a) {
  std::size_t n = 0;
  for (const ContentRecord& c : a.content.finished) n += 16 + c.bytes.size() + 4 + 16 * c.fixups.size();
  return n;
}

}  // namespace

std::vector<std::uint8_t> objectFileBytes(Asm& a) {
  Out out;
  out.bytes.reserve(contentRecordBytes(a) + 4096);
  std::uint32_t effective = a.effectiveOutputFlags;
  moduleHeader(a, out);
  memoryDefinition(a, out);
  debugInformation(a, out, effective);
  absoluteAreas(a, out);
  segments(a, out);
  communals(a, out);
  publics(a, out);
  externals(a, out);
  contents(a, out);
  if (withAsmDebug(effective)) asmDebugGroup(a, out);
  out.add(cDebugGroup(a));
  moduleEnd(a, out);
  return std::move(out.bytes);
}

}  // namespace kasmo
