// The change dialogs on the simulator: each row's OK on plain values, the message it
// shows, the field it leaves focused, whether it closes and the next start after an
// instruction; then the whole of code and data memory read back from the target and
// compared byte by byte with the image the row expects, so a byte written outside the
// range fails the row.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CodeMemoryBench.h"
#include "DataMemoryFamily.h"
#include "GeneralMemoryBench.h"
#include "SimTarget.h"
#include "memory/MemoryChangeDialogs.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "target/AnlyExpVexo.h"

namespace {

using Field = CMemoryChangeDialog::Field;

// Runs a table of change dialog inputs against simulated memory. For each row a fresh ChangeBench
// fills code and data memory with a known pattern, Accept gets the row's three texts, and the
// memory read back is compared with a snapshot taken beforehand plus the row's overlays. The bench
// publishes its memories and evaluator through the app's pointers and g_pAnlyExp, so it has to
// outlive the dialog's work. Data rows take one more step: the test itself hands the dialog's
// change to WriteDataChange.
constexpr DWORD kMemoryEnd = 0x2FFFF;  // code memory and the physical segments
constexpr DWORD kDataEnd = 0xFFFF;

// The rows depend on these borders. 1000H to 10FFH is refused as a start and skipped inside a
// repeat, and 3000H to 30FFH is accepted by the code dialog but refused by the disassembly dialog.
const MapTriples kCodeMap = {{0, 0x0FFF, MAP_USER_CODE},
                             {0x1000, 0x10FF, MAP_CROM},
                             {0x1100, 0x2FFF, MAP_USER_CODE},
                             {0x3000, 0x30FF, MAP_USER_CODE_DATA},
                             {0x3100, 0xFFFF, MAP_USER_CODE}};
// Begins where segment 1 begins. Many rows write at 10200H, the first address after the CROM
// block.
const MapTriples kGeneralMap = {{0x10000, 0x100FF, MAP_USER_CODE},
                                {0x10100, 0x101FF, MAP_CROM},
                                {0x10200, kMemoryEnd, MAP_USER_CODE}};

// Neighbouring bytes differ by 5 and a value returns only after 256 addresses, so a write that
// lands a few bytes off shows up. For example 2000H holds 31H and 2001H holds 36H.
BYTE background(DWORD address) { return static_cast<BYTE>(address * 5 + 0x31); }

// The SimTarget base is built first, which is why the member initialisers may already call app().
// The members own the memories, the maps and the evaluator; the app and g_pAnlyExp only get raw
// pointers to them.
struct ChangeBench : SimTarget {
  CodeMemoryParts code{app(), CodeMemorySetup{kCodeMap, 895, 895, 0, 0xFFFF}};
  GeneralMemoryParts general{app(), GeneralMemorySetup{kGeneralMap, 895, 895, 0, 0, kMemoryEnd}};
  DataMemoryParts data{DataMemorySetup{}};
  ScopedMaps maps{kCodeMap, DataMemorySetup{}.map, kGeneralMap};
  CAnlyExpVexo evaluator{&app().m_DbgInfo};
  // Initialised before the constructor body runs, so it still catches the value that the body then
  // overwrites.
  DWORD savedCodeEnd = g_dwCodeEnd;

  ChangeBench() {
    // Code memory is enlarged before the background goes in, since that write covers all 30000H
    // bytes up to and including kMemoryEnd.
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
    // Data memory takes the first 10000H bytes of the same pattern, so equal addresses start with
    // equal values in both memories.
    sim().WriteDataMemory(0, kDataEnd + 1, bytes.data());
  }
  // Runs before the members are destroyed, so the app and g_pAnlyExp stop pointing at the memories
  // and the evaluator while these still exist.
  ~ChangeBench() {
    app().m_pCodeMem = nullptr;
    app().m_pGeneralMem = nullptr;
    app().m_pDataMem = nullptr;
    g_pAnlyExp = nullptr;
    g_dwCodeEnd = savedCodeEnd;
  }
  // The end constants are inclusive, hence the + 1 in the buffer size and in the count read.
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

enum class Kind { Code, Data, General, Dasm };
// Says where the expected text comes from: no message, a fixed string id, or the error the
// evaluator reports when it assembles the value or reads it as a number list.
enum class Message { None, Id, Assembler, NumberList };

// A run of bytes expected to differ from the background. Code and physical addresses stand as they
// are; data addresses have kData added.
struct Overlay {
  DWORD at;
  std::vector<BYTE> bytes;
};

// The defaults describe a plain success that writes nothing: no message, no failed field, the
// dialog closed. A row with an empty written list therefore demands unchanged memory, and a null
// nextStart leaves the next start unchecked.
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
  return nullptr;
}

// The count is in bytes, not in units, so the last unit may be cut: {1, 0, 2, 0} over 17 bytes
// ends with a lone 1. The unit must not be empty, as its size is the divisor.
std::vector<BYTE> repeated(std::vector<BYTE> unit, std::size_t count) {
  std::vector<BYTE> out;
  while (out.size() < count) out.push_back(unit[out.size() % unit.size()]);
  return out;
}

// The first differing address, for a readable failure.
void expectImage(const std::vector<BYTE>& got, std::vector<BYTE> expected, const std::vector<Overlay>& written,
                 bool inData) {
  // The overlays are laid on a by-value copy, so the caller's snapshot stays as it was. Those of
  // the other memory are passed over by the mark, and the mask removes it: 108100H becomes data
  // address 8100H. An overlay has to fit inside the image.
  for (const Overlay& o : written)
    if ((o.at >= 0x100000) == inData)
      for (std::size_t i = 0; i < o.bytes.size(); ++i) expected[(o.at & 0xFFFFF) + i] = o.bytes[i];
  for (std::size_t a = 0; a < got.size(); ++a)
    if (got[a] != expected[a]) {
      // The int casts print the bytes as numbers, not characters, and the hex set for the address
      // stays in force for both values.
      ADD_FAILURE() << (inData ? "data" : "code") << " byte " << std::hex << a << " is " << int(got[a]) << ", not "
                    << int(expected[a]);
      return;
    }
}

// Data addresses in the expected image carry this mark.
constexpr DWORD kData = 0x100000;

const std::vector<ChangeCase>& cases() {
  // The list 1,2 as the disassembly dialog stores it: one word for each number, low byte first.
  const std::vector<BYTE> oneTwoWords = {1, 0, 2, 0};
  // In the code dialog a number up to 0FFH takes one byte and a larger one a word, low byte first,
  // so 12H,3456H gives 12 56 34. An instruction leaves the dialog open with the start moved behind
  // the last byte written: four bytes at 2000H give 2004H, and two copies up to 2007H give 2008H.
  // In the CROM row the 256 skipped bytes are a multiple of the four-byte unit, so the sequence is
  // in step again at 1100H.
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
      {"disassembly: a CROM range inside a repeat", Kind::Dasm, "0FF0H", "110FH", "1,2", Message::None, 0, Field::None,
       TRUE, {{0xFF0, repeated(oneTwoWords, 16)}, {0x1100, repeated(oneTwoWords, 16)}}},
      {"disassembly: a code-and-data area", Kind::Dasm, "3000H", "", "1", Message::Id, IDS_REGION_REFUSED, Field::Start,
       FALSE},
      {"disassembly: two words at 10000H", Kind::Dasm, "10000H", "", "L R0, 32[FP]", Message::None, 0, Field::None,
       FALSE, {{0x10000, {0xE8, 0x90, 0x20, 0x00}}}, "10004H"},
  };
  return table;
}

std::string expectedMessage(ChangeBench& b, const ChangeCase& c) {
  switch (c.message) {
    case Message::None: return "";
    case Message::Id: return b.text(c.id);
    case Message::Assembler:
      // The error number is not kept in the table: the same text is run through the bench's
      // evaluator again and the number read straight after. This replaces the evaluator's last
      // error, so it comes after the dialog has finished.
      b.evaluator.ExpAssemble(c.value, 0);
      return b.text(static_cast<UINT>(b.evaluator.GetErrNo()));
    case Message::NumberList:
      b.evaluator.ExpNumList(c.value, 0);
      return b.text(static_cast<UINT>(b.evaluator.GetErrNo()));
  }
  return "";
}

}  // namespace

// A new bench for each row restores the background, so no row sees what an earlier one wrote.
TEST(MemoryChangeDialogs, ChecksWritesAndTheMemoryImageOnTheSimulator) {
  for (const ChangeCase& c : cases()) {
    SCOPED_TRACE(c.name);
    ChangeBench b;
    // Both snapshots are read through the target before Accept, so the later comparison shows only
    // what the row changed.
    const std::vector<BYTE> code = b.codeBytes(), data = b.dataBytes();
    b.app().m_bRunning = c.running;
    std::unique_ptr<CMemoryChangeDialog> dialog = makeDialog(c.kind);
    const BOOL closed = dialog->Accept(c.start, c.end, c.value);
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(dialog->FailedField(), c.failed);
    // The data window writes what its dialog passed.
    if (closed && c.kind == Kind::Data) WriteDataChange(*b.app().m_pDataMem, dialog->m_Change, 0, false);
    const std::string message = expectedMessage(b, c);
    // The whole list of boxes is compared, so a second message fails the row just as a missing one
    // does.
    EXPECT_EQ(b.boxTexts(), message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
    if (c.nextStart) EXPECT_EQ(dialog->m_strStart, c.nextStart);
    // Both memories are checked whatever the kind, so a data row that touches code memory fails
    // too.
    expectImage(b.codeBytes(), code, c.written, false);
    expectImage(b.dataBytes(), data, c.written, true);
  }
}
