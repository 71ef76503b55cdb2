// The memory dialogs on the simulator: each row's OK on plain values, the message it
// shows, the field it leaves focused, whether it closes and (change dialogs) the next
// start after an instruction; then the whole of code and data memory read back from the
// target and compared byte by byte with the image the row expects, so a byte written
// outside the range fails the row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CodeMemoryBench.h"
#include "DataMemoryFamily.h"
#include "GeneralMemoryBench.h"
#include "SimTarget.h"
#include "memory/MemoryChangeDialogs.h"
#include "memory/MemoryCommandDialogs.h"
#include "memory/MemoryDialogs.h"
#include "memory/MemoryFillCopy.h"
#include "memory/MemoryPropertyDialogs.h"
#include "resources/VexoResourceSet.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "target/AnlyExpVexo.h"

namespace {

using Field = CMemoryChangeDialog::Field;

// Tests the memory dialogs in two layers, first on plain texts and then through the hooks the
// windows use. A ChangeBench supplies simulated memory with a known background and points the app,
// the evaluator global and the resource set at its own members. The change rows go through Accept;
// the command rows run a lambda that lets the dialog check the texts and then calls the fill or
// copy function with the values it stored. Both compare memory with an earlier snapshot plus the
// row's overlays. The last test queues the button presses before it opens the dialogs through the
// installed hooks.
constexpr DWORD kMemoryEnd = 0x2FFFF;  // code memory and the physical segments
constexpr DWORD kDataEnd = 0xFFFF;
constexpr DWORD kDataRamStart = 0x8000;

// The whole of segment 0 is mapped without a gap. filledCode repeats the CROM borders as numbers,
// so a change here has to be made there too.
const MapTriples kCodeMap = {{0, 0x0FFF, MAP_USER_CODE},
                             {0x1000, 0x10FF, MAP_CROM},
                             {0x1100, 0x2FFF, MAP_USER_CODE},
                             {0x3000, 0x30FF, MAP_USER_CODE_DATA},
                             {0x3100, 0xFFFF, MAP_USER_CODE}};
// Segments 1 and 2 form one flat run up to kMemoryEnd, which lets rows cross 1FFFFH; only 10100H
// to 101FFH is CROM.
const MapTriples kGeneralMap = {{0x10000, 0x100FF, MAP_USER_CODE},
                                {0x10100, 0x101FF, MAP_CROM},
                                {0x10200, kMemoryEnd, MAP_USER_CODE}};

// The step of 5 makes all 256 values appear before the pattern repeats, so a copy shifted by a few
// bytes cannot look right by chance.
BYTE background(DWORD address) { return static_cast<BYTE>(address * 5 + 0x31); }

// Builds on SimTarget, whose app() and sim() the members and the constructor use. The bench owns
// what it publishes: the app, g_pAnlyExp and the resource set hold plain pointers into it, and the
// destructor takes them back.
struct ChangeBench : SimTarget {
  // Copied while the members are initialised, before the constructor body sets its own segment
  // limits; the destructor writes the copy back.
  DclLimitValues savedLimits = DclLimits;
  // Not connected to the app until a row calls readonlyArea.
  CReadonlyRangeCollection readonly;
  CodeMemoryParts code{app(), CodeMemorySetup{kCodeMap, 895, 895, 0, 0xFFFF}};
  GeneralMemoryParts general{app(), GeneralMemorySetup{kGeneralMap, 895, 895, 0, 0, kMemoryEnd}};
  DataMemoryParts data{DataMemorySetup{}};
  ScopedMaps maps{kCodeMap, DataMemorySetup{}.map, kGeneralMap};
  CAnlyExpVexo evaluator{&app().m_DbgInfo};
  DWORD savedCodeEnd = g_dwCodeEnd;
  CVexoResourceSet resources{StringLanguage::English};

  ChangeBench() {
    // The pointer refers to a member, so the destructor has to reset it before that member goes
    // away.
    AfxSetResourceSet(&resources);
    // The simulator's code memory must reach 2FFFFH before the background is written and read over
    // that length.
    EXPECT_EQ(sim().SetCodeMemorySize(0, kMemoryEnd), 0);
    DclLimits.generalStart = 0x10000;
    DclLimits.generalEnd = kMemoryEnd;
    g_dwCodeEnd = kMemoryEnd;
    g_pAnlyExp = &evaluator;
    app().m_pCodeMem = code.memory.get();
    app().m_pGeneralMem = general.memory.get();
    app().m_pDataMem = data.data.get();
    std::vector<BYTE> bytes(kMemoryEnd + 1);
    for (DWORD a = 0; a <= kMemoryEnd; ++a) bytes[a] = background(a);
    sim().WriteCodeMemory(0, kMemoryEnd + 1, bytes.data());
    sim().WriteDataMemory(0, kDataEnd + 1, bytes.data());
  }
  // The body runs before the members are destroyed, so the shared pointers are cleared while their
  // targets still exist. The saved limits and code end go back as well, so later tests do not
  // inherit the bench's values.
  ~ChangeBench() {
    app().m_pCodeMem = nullptr;
    app().m_pGeneralMem = nullptr;
    app().m_pDataMem = nullptr;
    g_pAnlyExp = nullptr;
    g_dwCodeEnd = savedCodeEnd;
    app().m_pReadonlyRanges = nullptr;
    DclLimits = savedLimits;
    AfxSetResourceSet(nullptr);
  }
  // Both ends belong to the area. It has to be called before the dialog's Accept, which is where
  // the refusal is expected.
  void readonlyArea(DWORD first, DWORD last) {
    readonly.AddRange(CReadonlyRangeNode(CGeneralAddress(first), CGeneralAddress(last)));
    app().m_pReadonlyRanges = &readonly;
  }
  // Lists the first of the app's histories from the head, so the newest expression comes first.
  // GetNext returns the current entry and moves pos on; a null pos ends the loop, at once for an
  // empty list.
  std::vector<std::string> addressHistory() {
    std::vector<std::string> texts;
    const CStringList& history = app().m_History[0];
    for (POSITION pos = history.GetHeadPosition(); pos;) texts.push_back(history.GetNext(pos).str());
    return texts;
  }
  std::vector<BYTE> codeBytes() {
    std::vector<BYTE> out(kMemoryEnd + 1);
    sim().ReadCodeMemory(0, kMemoryEnd + 1, out.data());
    return out;
  }
  std::vector<BYTE> dataBytes() {
    std::vector<BYTE> out(kDataEnd + 1);
    sim().ReadDataMemory(0, kDataEnd + 1, out.data());
    return out;
  }
};

// Selects the dialog class in makeDialog, and marks the rows whose write the test has to perform
// itself.
enum class Kind { Code, Data, General, Dasm };
// Id takes its text from the row's id; Assembler and NumberList take it from the evaluator's own
// error for the row's value.
enum class Message { None, Id, Assembler, NumberList };

// Expected bytes from one address on. The address is flat, so one overlay may run across a segment
// border, as in the row from 1FFF0H to 2000FH.
struct Overlay {
  DWORD at;
  std::vector<BYTE> bytes;
};

// Only the first five fields have to be given. The rest default to a dialog that closes without a
// message and leaves memory as it was.
struct ChangeCase {
  const char* name;
  Kind kind;
  const char* start;
  const char* end;
  const char* value;
  Message message = Message::None;
  UINT id = 0;
  Field failed = Field::None;
  BOOL closes = TRUE;
  std::vector<Overlay> written = {};
  const char* nextStart = nullptr;
  bool running = false;
};

std::unique_ptr<CMemoryChangeDialog> makeDialog(Kind kind) {
  switch (kind) {
    case Kind::Code: return std::make_unique<CCodeChangeDialog>();
    case Kind::Data: return std::make_unique<CDataChangeDialog>();
    case Kind::General: return std::make_unique<CGeneralChangeDialog>();
    case Kind::Dasm: return std::make_unique<CCodeChangeDasmDialog>();
  }
  // Reached only by a value outside the four enumerators, as each of them returns above.
  return nullptr;
}

// Gives exactly count bytes, taking the unit from its start again whenever it runs out. A count of
// 17 with a four-byte unit is four units and one byte more.
std::vector<BYTE> repeated(std::vector<BYTE> unit, std::size_t count) {
  std::vector<BYTE> out;
  while (out.size() < count) out.push_back(unit[out.size() % unit.size()]);
  return out;
}

// The first differing address, for a readable failure.
void expectImage(const std::vector<BYTE>& got, std::vector<BYTE> expected, const std::vector<Overlay>& written,
                 bool inData) {
  // kData lies above the highest code address, 2FFFFH, so comparing with it is enough to tell the
  // two memories apart. Masking with 0FFFFFH then gives the index into the image.
  for (const Overlay& o : written)
    if ((o.at >= 0x100000) == inData)
      for (std::size_t i = 0; i < o.bytes.size(); ++i) expected[(o.at & 0xFFFFF) + i] = o.bytes[i];
  // Data memory below 8000H is the ROM window: code memory seen again.
  for (std::size_t a = inData ? kDataRamStart : 0; a < got.size(); ++a)
    if (got[a] != expected[a]) {
      // The report stops at the first difference, since one misplaced range could otherwise
      // produce thousands of lines.
      ADD_FAILURE() << (inData ? "data" : "code") << " byte " << std::hex << a << " is " << int(got[a]) << ", not "
                    << int(expected[a]);
      return;
    }
}

// Data addresses in the expected image carry this mark.
constexpr DWORD kData = 0x100000;

// The table is static, so it is built on the first call and the returned reference stays valid for
// the whole test.
const std::vector<ChangeCase>& cases() {
  const std::vector<BYTE> oneTwoWords = {1, 0, 2, 0};
  // Ranges are inclusive: 0FFF0H to 10010H is 33 bytes, split into 16 below the segment border and
  // 17 above it. As 16 is a whole number of four-byte units, the second overlay starts with the
  // unit's first byte. The end checks differ by dialog: an end below the start is reported on the
  // end field by the code dialog but on the start field by the data dialog.
  static const std::vector<ChangeCase> table = {
      {"a byte and a word written once", Kind::Code, "2000H", "", "12H,3456H", Message::None, 0, Field::None, TRUE,
       {{0x2000, {0x12, 0x56, 0x34}}}},
      {"two values repeated over a range", Kind::Code, "100H", "103H", "1,2", Message::None, 0, Field::None, TRUE,
       {{0x100, {1, 2, 1, 2}}}},
      {"one word filling a range of odd length", Kind::Code, "100H", "104H", "1234H", Message::None, 0, Field::None,
       TRUE, {{0x100, {0x34, 0x12, 0x34, 0x12, 0x34}}}},
      {"an empty start", Kind::Code, "", "103H", "1", Message::Id, IDS_ITEM_NOT_OPTIONAL, Field::Start, FALSE},
      {"an address above bit 23", Kind::Code, "1002000H", "", "1", Message::Id, IDS_ADDRESS_OUT_OF_RANGE,
       Field::Start, FALSE},
      {"code: neither an instruction nor a list", Kind::Code, "2000H", "", "NOP R1", Message::Assembler, 0,
       Field::Value, FALSE},
      {"an instruction of two words, no end", Kind::Code, "2000H", "", "L R0, 32[FP]", Message::None, 0, Field::None,
       FALSE, {{0x2000, {0xE8, 0x90, 0x20, 0x00}}}, "2004H"},
      {"... repeated up to an end", Kind::Code, "2000H", "2007H", "L R0, 32[FP]", Message::None, 0, Field::None, FALSE,
       {{0x2000, {0xE8, 0x90, 0x20, 0x00, 0xE8, 0x90, 0x20, 0x00}}}, "2008H"},
      {"a value above a word", Kind::Code, "2000H", "", "10000H", Message::Id, IDS_VALUES_OUT_OF_RANGE, Field::Value,
       FALSE},
      {"an end below the start", Kind::Code, "2000H", "1FFFH", "1", Message::Id, IDS_START_ABOVE_END, Field::End,
       FALSE},
      {"a CROM start", Kind::Code, "1000H", "", "1", Message::Id, IDS_REGION_REFUSED, Field::Start, FALSE},
      {"code: a code-and-data area is code memory", Kind::Code, "3000H", "", "1", Message::None, 0, Field::None, TRUE,
       {{0x3000, {1}}}},
      {"segment 1: an instruction ending below A000H", Kind::General, "01:9FFEH", "", "NOP", Message::None, 0,
       Field::None, FALSE, {{0x19FFE, {0x8F, 0xFE}}}, "01H:0A000H"},
      {"segment 1: an instruction at 1000H", Kind::General, "01:1000H", "", "NOP", Message::None, 0, Field::None, FALSE,
       {{0x11000, {0x8F, 0xFE}}}, "01H:1002H"},
      {"segment 1: 0FFFFH is segment 0", Kind::General, "0FFFFH", "", "1", Message::Id, IDS_ADDRESS_OUT_OF_RANGE,
       Field::Start, FALSE},
      {"segment 1: start and end in two segments", Kind::General, "10200H", "20200H", "1", Message::Id,
       IDS_ACROSS_SEGMENTS, Field::End, FALSE},
      {"segment 1: an instruction with an end", Kind::General, "10200H", "10203H", "NOP", Message::Id,
       IDS_END_WITH_INSTRUCTION, Field::End, FALSE},
      {"segment 1: neither an instruction nor a list", Kind::General, "10200H", "", "NOP R1", Message::NumberList, 0,
       Field::Value, FALSE},
      {"segment 1: two values repeated", Kind::General, "10200H", "10204H", "1,2", Message::None, 0, Field::None, TRUE,
       {{0x10200, {1, 2, 1, 2, 1}}}},
      {"segment 1: OK while the target runs", Kind::General, "10200H", "", "1", Message::None, 0, Field::Ignored, FALSE,
       {}, nullptr, true},
      {"data: two values repeated", Kind::Data, "8100H", "8103H", "1,2", Message::None, 0, Field::None, TRUE,
       {{kData + 0x8100, {1, 2, 1, 2}}}},
      {"data: one value filling", Kind::Data, "8100H", "8102H", "7", Message::None, 0, Field::None, TRUE,
       {{kData + 0x8100, {7, 7, 7}}}},
      {"data: a value above a byte", Kind::Data, "8100H", "", "100H", Message::Id, IDS_VALUES_OUT_OF_RANGE,
       Field::Value, FALSE},
      {"data: an end below the start", Kind::Data, "8100H", "80FFH", "1", Message::Id, IDS_START_ABOVE_END,
       Field::Start, FALSE},
      {"disassembly: numbers written as words", Kind::Dasm, "2000H", "", "12H,34H", Message::None, 0, Field::None, TRUE,
       {{0x2000, {0x12, 0, 0x34, 0}}}},
      {"disassembly: a span from code memory into segment 1", Kind::Dasm, "0FFF0H", "10010H", "1,2", Message::None, 0,
       Field::None, TRUE, {{0xFFF0, repeated(oneTwoWords, 16)}, {0x10000, repeated(oneTwoWords, 17)}}},
      {"disassembly: a span from segment 1 into segment 2", Kind::Dasm, "1FFF0H", "2000FH", "1,2", Message::None, 0,
       Field::None, TRUE, {{0x1FFF0, repeated(oneTwoWords, 32)}}},
      {"disassembly: a CROM range inside a repeat", Kind::Dasm, "0FF0H", "110FH", "1,2", Message::None, 0, Field::None,
       TRUE, {{0xFF0, repeated(oneTwoWords, 16)}, {0x1100, repeated(oneTwoWords, 16)}}},
      {"disassembly: a code-and-data area", Kind::Dasm, "3000H", "", "1", Message::Id, IDS_REGION_REFUSED, Field::Start,
       FALSE},
      {"disassembly: two words at 10000H", Kind::Dasm, "10000H", "", "L R0, 32[FP]", Message::None, 0, Field::None,
       FALSE, {{0x10000, {0xE8, 0x90, 0x20, 0x00}}}, "10004H"},
  };
  return table;
}

// Must run after Accept, because the two evaluator cases parse the value again with the evaluator
// the dialog uses and so overwrite its error number.
std::string expectedMessage(ChangeBench& b, const ChangeCase& c) {
  switch (c.message) {
    case Message::None: return "";
    case Message::Id: return b.text(c.id);
    case Message::Assembler:
      b.evaluator.ExpAssemble(c.value, 0);
      return b.text(static_cast<UINT>(b.evaluator.GetErrNo()));
    case Message::NumberList:
      b.evaluator.ExpNumList(c.value, 0);
      return b.text(static_cast<UINT>(b.evaluator.GetErrNo()));
  }
  return "";
}

}  // namespace

TEST(MemoryChangeDialogs, ChecksWritesAndTheMemoryImageOnTheSimulator) {
  for (const ChangeCase& c : cases()) {
    SCOPED_TRACE(c.name);
    ChangeBench b;
    // Read before the dialog acts. These are the images the row's overlays are applied to.
    const std::vector<BYTE> code = b.codeBytes(), data = b.dataBytes();
    // The flag is set only after the bench has filled memory and the snapshots are read, so a
    // running row differs from the others in the dialog's part alone.
    b.app().m_bRunning = c.running;
    std::unique_ptr<CMemoryChangeDialog> dialog = makeDialog(c.kind);
    const BOOL closed = dialog->Accept(c.start, c.end, c.value);
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(dialog->FailedField(), c.failed);
    // The data window writes what its dialog passed.
    if (closed && c.kind == Kind::Data) WriteDataChange(*b.app().m_pDataMem, dialog->m_Change, 0, false);
    const std::string message = expectedMessage(b, c);
    // An empty expected text means no box at all, not a box with an empty text.
    EXPECT_EQ(b.boxTexts(), message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
    if (c.nextStart) EXPECT_EQ(dialog->m_strStart, c.nextStart);
    expectImage(b.codeBytes(), code, c.written, false);
    expectImage(b.dataBytes(), data, c.written, true);
  }
}

namespace {

// Every usable address of the code map from first to last gets the unit in turn.
Overlay filledCode(DWORD first, DWORD last, std::vector<BYTE> unit) {
  // The overlay covers the whole span, CROM included, so it also states that the CROM bytes keep
  // their background.
  Overlay o{first, {}};
  for (DWORD a = first; a <= last; ++a) {
    const bool crom = a >= 0x1000 && a <= 0x10FF;
    // The unit's position is counted from first and runs on through the CROM. With {00, 01} from
    // 0, address 1100H is even and so gets 00.
    o.bytes.push_back(crom ? background(a) : unit[(a - first) % unit.size()]);
  }
  return o;
}

// Takes a length, not an end address. It gives the source bytes as they were before a copy, which
// is what the destination must hold even where the two overlap.
std::vector<BYTE> backgroundOf(DWORD first, DWORD count) {
  std::vector<BYTE> bytes;
  for (DWORD a = first; a < first + count; ++a) bytes.push_back(background(a));
  return bytes;
}

// Here run drives a command dialog and, if it passes, the memory function behind it. A message of
// 0 means that no box may appear.
struct CommandCase {
  const char* name;
  // The dialog's OK and, when it passes, the window's run; TRUE when the dialog closed.
  std::function<BOOL(ChangeBench&)> run;
  BOOL closes;
  UINT message = 0;
  std::vector<Overlay> written = {};
  std::vector<std::string> history = {};  // the address history afterwards, when not empty
};

}  // namespace

TEST(MemoryCommandDialogs, JumpFillAndCopyOnTheSimulator) {
  const std::vector<CommandCase> cases = {
      {"data copy: an empty start", [](ChangeBench&) { return CDataCopyDialog().Accept("", "", ""); }, FALSE,
       IDS_ITEM_NOT_OPTIONAL},
      {"data copy: start equal to end copies one byte",
       [](ChangeBench& b) {
         CDataCopyDialog d;
         if (!d.Accept("8100H", "8100H", "8200H")) return FALSE;
         // The dialog only checks and stores the addresses; the copy is a separate call. The end
         // is inclusive, so 8100H to 8100H moves one byte.
         CopyDataMemory(*b.app().m_pDataMem, d.m_dwStart, d.m_dwEnd, d.m_dwDestination);
         return TRUE;
       },
       TRUE, 0, {{kData + 0x8200, {background(0x8100)}}}},
      {"data copy: a source outside data RAM",
       [](ChangeBench&) { return CDataCopyDialog().Accept("0F900H", "0F901H", "8200H"); }, FALSE,
       IDS_ADDRESS_OUT_OF_RANGE},
      {"data copy: an end below the start",
       [](ChangeBench&) { return CDataCopyDialog().Accept("8101H", "8100H", "8200H"); }, FALSE, IDS_START_ABOVE_END},
      {"segment jump: 0FFFFH is an offset in the window's segment",
       [](ChangeBench&) {
         // The 2 is the window's segment. 0FFFFH fits into an offset and becomes 2FFFFH, while
         // 10000H in the next row is larger than an offset and is taken as a full address.
         CGeneralJumpDialog d(2);
         return d.Accept("0FFFFH") && d.m_dwAddress == 0x2FFFF;
       },
       TRUE, 0, {}, {"0FFFFH"}},
      {"segment jump: 10000H is an address whatever the segment",
       [](ChangeBench&) {
         CGeneralJumpDialog d(2);
         return d.Accept("10000H") && d.m_dwAddress == 0x10000;
       },
       TRUE, 0, {}, {"10000H"}},
      {"real-time jump: an offset of the monitored area, segment 2 from 100H",
       [](ChangeBench& b) {
         // The monitored area is 100H to 3FFH, with its segment kept separately. The dialog
         // expects a bare offset and returns it without the segment, so 150H passes and 20150H in
         // the next row is out of range.
         b.app().m_RealTimeRange = DATARANGE(CDataAddress(0x100), CDataAddress(0x3FF));
         b.app().m_nRealTimeSegment = 2;
         CRealTimeRamJumpDialog d;
         return d.Accept("150H") && d.m_dwAddress == 0x150;
       },
       TRUE, 0, {}, {"150H"}},
      {"real-time jump: the same offset with its segment",
       [](ChangeBench& b) {
         b.app().m_RealTimeRange = DATARANGE(CDataAddress(0x100), CDataAddress(0x3FF));
         b.app().m_nRealTimeSegment = 2;
         return CRealTimeRamJumpDialog().Accept("20150H");
       },
       FALSE, IDS_ADDRESS_OUT_OF_RANGE},
      {"code jump: above the code end", [](ChangeBench&) { return CCodeJumpDialog().Accept("10000H"); }, FALSE,
       IDS_ADDRESS_OUT_OF_RANGE},
      {"the same expression twice keeps one entry, at the head",
       [](ChangeBench&) {
         CCodeJumpDialog d;
         // Three accepted inputs leave two entries: the second 2000H moves to the head instead of
         // being added again.
         return d.Accept("2000H") && d.Accept("100H") && d.Accept("2000H");
       },
       TRUE, 0, {}, {"2000H", "100H"}},
      {"code fill: 100H fills words",
       [](ChangeBench& b) {
         // The value's size decides the width. 100H needs a word, laid low byte first as 00 01,
         // while 0FFH in the next row still fits a byte and fills every usable address alike.
         CCodeFillDialog d;
         if (!d.Accept("100H")) return FALSE;
         FillCodeMemory(*b.app().m_pCodeMem, d.m_dwValue);
         return TRUE;
       },
       TRUE, 0, {filledCode(0, 0xFFFF, {0x00, 0x01})}},
      {"code fill: 0FFH fills bytes",
       [](ChangeBench& b) {
         CCodeFillDialog d;
         if (!d.Accept("0FFH")) return FALSE;
         FillCodeMemory(*b.app().m_pCodeMem, d.m_dwValue);
         return TRUE;
       },
       TRUE, 0, {filledCode(0, 0xFFFF, {0xFF})}},
      {"data fill: 100H is more than a byte", [](ChangeBench&) { return CDataFillDialog().Accept("100H"); }, FALSE,
       IDS_VALUE_OUT_OF_RANGE},
      {"segment copy: a destination ahead of its overlapping source",
       [](ChangeBench& b) {
         // Source and destination share 10204H to 1020FH. A plain ascending byte copy would repeat
         // the first four bytes, so the expected image asks for the source as it was before the
         // copy.
         CGeneralCopyDialog d;
         if (!d.Accept("10200H", "1020FH", "10204H")) return FALSE;
         CopyGeneralMemory(*b.app().m_pGeneralMem, d.m_dwStart, d.m_dwEnd, d.m_dwDestination);
         return TRUE;
       },
       TRUE, 0, {{0x10204, backgroundOf(0x10200, 16)}}},
      {"segment copy: a destination running into the next segment",
       [](ChangeBench& b) {
         // 32 bytes from 1FFF0H end at 2000FH, so the second half lands in segment 2.
         CGeneralCopyDialog d;
         if (!d.Accept("10200H", "1021FH", "1FFF0H")) return FALSE;
         CopyGeneralMemory(*b.app().m_pGeneralMem, d.m_dwStart, d.m_dwEnd, d.m_dwDestination);
         return TRUE;
       },
       TRUE, 0, {{0x1FFF0, backgroundOf(0x10200, 32)}}},
      {"segment copy: below the physical segments",
       [](ChangeBench&) { return CGeneralCopyDialog().Accept("0FFF0H", "10010H", "10200H"); }, FALSE,
       IDS_ADDRESS_OUT_OF_RANGE},
      {"segment copy: into a read-only area",
       [](ChangeBench& b) {
         // The destination starts below the area, but its 16 bytes run from 102F8H to 10307H and
         // so reach 8 bytes into it. The overlap alone has to cause the refusal.
         b.readonlyArea(0x10300, 0x103FF);
         return CGeneralCopyDialog().Accept("10200H", "1020FH", "102F8H");
       },
       FALSE, IDS_READ_ONLY_AREA},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeBench b;
    const std::vector<BYTE> code = b.codeBytes(), data = b.dataBytes();
    // Runs the dialog and any write behind it, so the checks below see the final state of the
    // boxes, the history and the memory.
    EXPECT_EQ(c.run(b), c.closes);
    EXPECT_EQ(b.boxTexts(), c.message ? std::vector<std::string>{b.text(c.message)} : std::vector<std::string>{});
    if (!c.history.empty()) EXPECT_EQ(b.addressHistory(), c.history);
    // An expression enters the history only when its dialog accepts it, so a refused row has to
    // leave the list empty.
    if (!c.closes) EXPECT_TRUE(b.addressHistory().empty()) << "nothing kept from a refused OK";
    expectImage(b.codeBytes(), code, c.written, false);
    expectImage(b.dataBytes(), data, c.written, true);
  }
}

TEST(MemoryPropertyDialogs, AnArrowStepsTwiceWithinEightToThirtyTwo) {
  struct Step {
    int before, now, width;
  };
  // A change of one is treated as an arrow press and doubled: 16 to 17 gives 18. At the limits the
  // result is held, so 31 to 32 stays 32 and 9 to 8 stays 8. A larger change, such as 16 to 24, is
  // taken as entered.
  for (const Step& s : {Step{30, 31, 32}, Step{31, 32, 32}, Step{9, 8, 8}, Step{16, 17, 18}, Step{16, 24, 24}}) {
    SCOPED_TRACE(std::to_string(s.before) + " to " + std::to_string(s.now));
    EXPECT_EQ(CMemoryPropertyDialog::StepWidth(s.before, s.now), s.width);
  }
  // Values beyond the limits go to the nearer one.
  EXPECT_EQ(CMemoryPropertyDialog::ClampWidth(40), 32);
  EXPECT_EQ(CMemoryPropertyDialog::ClampWidth(3), 8);
}

// The dialogs as the windows open them: each hook runs its dialog, OK is pressed on the
// texts the window preset, and the write reaches the simulator.
TEST(MemoryDialogsInstalled, TheWindowsHooksRunTheDialogsAndWrite) {
  ChangeBench b;
  // Fills the shared hook table that the calls below go through, so it has to come before them.
  InstallMemoryDialogs();
  MemoryDialogs& dialogs = GetMemoryDialogs();
  // The answer is queued first because the dialog opens and finishes inside the hook call.
  b.f.ui.QueueDialogAnswer(IDOK);
  EXPECT_TRUE(dialogs.change(MemoryKind::Data, "8100H", "5AH", 0));
  BYTE value = 0;
  // Read straight from the simulator. The background at 8100H is 31H, so 5AH can only come from
  // the hook's write.
  b.sim().ReadDataMemory(0x8100, 1, &value);
  EXPECT_EQ(value, 0x5A) << "the data window wrote what its dialog passed";
  b.f.ui.QueueDialogAnswer(IDOK);
  EXPECT_TRUE(dialogs.change(MemoryKind::Code, "2000H", "0A5H", 0));
  EXPECT_EQ(b.codeBytes()[0x2000], 0xA5);
  b.f.ui.QueueDialogAnswer(IDCANCEL);
  EXPECT_FALSE(dialogs.change(MemoryKind::General, "10200H", "1", 0));
  // Cancel must leave the background, 31H at this address, which differs from the 1 that OK would
  // have written.
  EXPECT_EQ(b.codeBytes()[0x10200], background(0x10200));
  EXPECT_TRUE(b.boxTexts().empty());
  // The table is shared, so it is reset to empty hooks to keep these dialogs from staying
  // installed for later tests.
  dialogs = MemoryDialogs{};
}
