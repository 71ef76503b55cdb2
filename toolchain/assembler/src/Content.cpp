// Content and fix-up records are built as a pair and closed together: at every change of
// segment or position, at a change between instruction and data bytes, and before either
// record would outgrow the 1024-byte record the object format allows.
#include "Content.h"

#include "Asm.h"

namespace kasmo {

namespace {

// Header bytes before the data of a content record: type, length, 8 header fields.
constexpr std::size_t kContentHeader = 3 + 8;
constexpr std::size_t kContentLimit = 1015;
constexpr std::size_t kFixupLimit = 959;
// A line record: type, length, subtype, segment, file, physical segment and base line.
constexpr std::size_t kLineHeader = 3 + 1 + 2 + 2 + 1 + 4;
constexpr std::size_t kLineLimit = 1017;

}  // namespace

std::uint8_t objectUsage(std::uint32_t usage) {
  switch (usage) {
    case U_Code: return 0;
    case U_Data: return 1;
    case U_Bit: return 2;
    case U_NvData: return 3;
    case U_NvBit: return 4;
    case U_Table: return 5;
    case U_TBit: return 6;
    case U_Number: return 7;
    case U_None: return 8;
    default: return 0;
  }
}

namespace {

// Opens the content and fix-up pair at the current location.
void contentBegin(Asm& a) {
  ContentState& c = a.content;
  const LocationState& loc = a.loc;
  c.current = ContentRecord{};
  c.current.physSeg = static_cast<std::uint8_t>(loc.inOverlay ? loc.overlayPhysSeg : loc.physSeg);
  c.current.address = loc.inOverlay ? loc.overlayLocation : loc.location;
  c.current.segment = static_cast<std::uint16_t>(currentRelocBase(loc));
  c.current.usage = objectUsage(loc.usage);
  if ((a.opt.assemblyFlags & AF_AsmDebug) && !a.lex.files.empty())
    c.current.fileNumber = asmFileNumber(a, currentFile(a).name);
  c.open = true;
}

}  // namespace

// The next pair begins with its first byte, so it takes the position of that byte even
// when the segment changes in between.
void contentEnd(Asm& a) {
  ContentState& c = a.content;
  if (a.pass != P_Two) return;
  if (c.open && !c.current.bytes.empty()) {
    if (c.dataMode) c.current.usage |= 0x80;
    c.finished.push_back(std::move(c.current));
  }
  c.current = ContentRecord{};
  c.open = false;
}

void contentCheck(Asm& a) {
  const ContentRecord& r = a.content.current;
  if (kContentHeader + r.bytes.size() > kContentLimit || 3 + 16 * r.fixups.size() > kFixupLimit ||
      kLineHeader + 6 * r.lines.size() > kLineLimit)
    contentEnd(a);
}

void contentDataMode(Asm& a, bool data) {
  if (a.pass != P_Two || a.content.dataMode == data) return;
  contentEnd(a);
  a.content.dataMode = data;
}

void contentAppend(Asm& a, std::uint8_t byte) {
  if (!a.content.open) contentBegin(a);
  a.content.current.bytes.push_back(byte);
}

void addFixup(Asm& a, const ExprValue& v, std::uint32_t shift, int type, int baseKind) {
  ContentState& c = a.content;
  std::uint8_t flags = c.pendingFlags;
  c.pendingFlags = 0;
  if (a.pass != P_Two) return;
  if (!c.open) contentBegin(a);
  FixupEntry f;
  f.position = static_cast<std::uint16_t>(c.current.bytes.size());
  f.flags = flags;
  f.relocOp = static_cast<std::uint8_t>(v.relocOp);
  f.shift = static_cast<std::uint8_t>(shift);
  f.type = static_cast<std::uint8_t>(type);
  f.baseKind = static_cast<std::uint8_t>(baseKind);
  f.relocBase = static_cast<std::uint16_t>(v.relocBase);
  f.physState = static_cast<std::uint8_t>(v.physState);
  f.physSeg = static_cast<std::uint8_t>(v.physSeg);
  f.value = v.value;
  f.usage = objectUsage(v.usage);
  c.current.fixups.push_back(f);
}

}  // namespace kasmo
