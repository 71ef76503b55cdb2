// The assembler-level and C-level debug records on small files built record by record:
// where they may stand, what each subtype registers, and their faults.
#include <gtest/gtest.h>

#include <functional>

#include "AbsFileFixture.h"
#include "resources/VexoStrings.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Check = std::function<void(AbsFixture&)>;

struct DebugCase {
  const char* name;
  std::function<void(AbsBuilder&)> records;  // inside the unit PROG
  int result;
  std::vector<UINT> messages;
  Check check = nullptr;
  DWORD flags = 0x0F;
};

void run(const DebugCase& c, std::function<AbsBuilder(const DebugCase&)> file) {
  SCOPED_TRACE(c.name);
  AbsFixture f;
  EXPECT_EQ(f.load(file(c), c.flags), c.result);
  std::string expected;
  for (UINT id : c.messages) expected += (expected.empty() ? "" : " | ") + f.text(id);
  EXPECT_EQ(f.messages(), expected);
  if (c.check) c.check(f);
}

// A local symbol entry: usage code, segment, value, name.
Bytes local(std::uint8_t usage, std::uint32_t value, const std::string& name) {
  return Bytes{0, 0, usage, 0, 0, 0, 1, 0} + Long(value) + Name(name);
}
Bytes sourceFile(std::uint16_t number, std::uint32_t lines, const std::string& name) {
  return Word(number) + Long(lines) + Name(name);
}
// The fixed part of an assembler line record: file, segment, base line.
Bytes lineHead(std::uint16_t file, std::uint8_t segment, std::uint32_t base) {
  return Word(0) + Word(file) + Bytes{segment} + Long(base);
}
Bytes lineEntry(std::uint16_t delta, std::uint32_t offset) { return Word(delta) + Long(offset); }

std::string lineAt(AbsFixture& f, DWORD address) {
  if (!f.app->m_DbgInfo.findLine(address)) return "none";
  lineInfo l = f.app->m_DbgInfo.getLine();
  return l.fileName.str() + " " + std::to_string(l.lineNo);
}

Check localIs(const char* name, const char* expected) {
  return [=](AbsFixture& f) { EXPECT_EQ(f.symbol(name, SYM_CLASS_LOCAL | 0x1FFF), expected) << name; };
}

const DebugCase kAsmCases[] = {
    {"locals, the tools' own names left out",
     [](AbsBuilder& b) { b.asmDebug(0, local(0, 0x10, "_$L1") + local(0, 0x12, "$L1") + local(0, 0x14, "_")); }, 1, {},
     [](AbsFixture& f) {
       localIs("_$L1", "")(f);
       localIs("$L1", "0 0 12 0")(f);
       localIs("_", "0 0 14 0")(f);
     }},
    {"usage 7 gives type 5, usage 9 type 12",
     [](AbsBuilder& b) { b.asmDebug(0, local(7, 3, "N") + local(9, 4, "Q")); }, 1, {},
     [](AbsFixture& f) {
       localIs("N", "5 0 3 0")(f);
       localIs("Q", "12 0 4 0")(f);
     }},
    {"symbols off, debug information on: files and lines only",
     [](AbsBuilder& b) {
       b.asmDebug(0, local(0, 0x10, "L")).asmDebug(2, Word(1) + sourceFile(1, 50, "a.asm"));
       b.asmDebug(3, lineHead(1, 0, 100) + lineEntry(5, 0x10));
     },
     1, {},
     [](AbsFixture& f) {
       localIs("L", "")(f);
       EXPECT_EQ(lineAt(f, 0x10), "a.asm 105");
       EXPECT_TRUE(f.app->m_bAsmDebugInfo);
     },
     LOAD_CONTENT | LOAD_DEBUG_INFO},
    {"debug information off: read, not registered",
     [](AbsBuilder& b) {
       b.asmDebug(2, Word(1) + sourceFile(1, 50, "a.asm")).asmDebug(3, lineHead(1, 0, 100) + lineEntry(5, 0x10));
     },
     1, {},
     [](AbsFixture& f) {
       EXPECT_EQ(lineAt(f, 0x10), "none");
       EXPECT_FALSE(f.app->m_bAsmDebugInfo);
     },
     LOAD_CONTENT | LOAD_SYMBOLS},
    {"subtype 1 registers nothing", [](AbsBuilder& b) { b.asmDebug(1, local(0, 0x10, "L")); }, 1, {}, localIs("L", "")},
    {"a source-file record without entries", [](AbsBuilder& b) { b.asmDebug(2, Word(0)); }, 1, {}},
    {"a source-file count above its entries",
     [](AbsBuilder& b) { b.asmDebug(2, Word(2) + sourceFile(1, 50, "a.asm")); }, 0, {IDS_ABS_BAD_DEBUG_ITEM}},
    {"a source-file count below its entries",
     [](AbsBuilder& b) { b.asmDebug(2, Word(0) + sourceFile(1, 50, "a.asm")); }, 0, {IDS_ABS_BAD_DEBUG_ITEM}},
    {"a line record of its fixed part only", [](AbsBuilder& b) { b.asmDebug(3, lineHead(1, 0, 100)); }, 0,
     {IDS_ABS_BAD_DEBUG_ITEM}},
    {"segment 2, offset 0x10 gives 0x20010",
     [](AbsBuilder& b) {
       b.asmDebug(2, Word(1) + sourceFile(1, 9, "b.asm")).asmDebug(3, lineHead(1, 2, 100) + lineEntry(5, 0x10));
     },
     1, {}, [](AbsFixture& f) { EXPECT_EQ(lineAt(f, 0x20010), "b.asm 105"); }},
    {"locals running past the body",
     [](AbsBuilder& b) {
       Bytes e = local(0, 1, "LONG");
       e.pop_back();
       b.asmDebug(0, local(0, 0, "A") + e);
     },
     0, {IDS_ABS_BAD_DEBUG_ITEM}, localIs("A", "0 0 0 0")},
    {"subtype 4", [](AbsBuilder& b) { b.asmDebug(4, local(0, 0, "A")); }, 0, {IDS_ABS_BAD_DEBUG_ITEM}},
    {"a duplicated line",
     [](AbsBuilder& b) {
       b.asmDebug(2, Word(1) + sourceFile(1, 9, "b.asm"));
       b.asmDebug(3, lineHead(1, 0, 1) + lineEntry(1, 0x10) + lineEntry(2, 0x20) + lineEntry(3, 0x10));
     },
     0, {IDS_SOURCE_LINES_DUPLICATED}},
    {"a checksum error after the entries",
     [](AbsBuilder& b) { b.asmDebug(0, local(0, 0x10, "L")).damageLastByte(); }, 0, {IDS_CHECKSUM_ERROR},
     localIs("L", "0 0 10 0")},
};

TEST(AbsDebugRecords, AssemblerLevelRecords) {
  for (const DebugCase& c : kAsmCases)
    run(c, [](const DebugCase& c) {
      // The unit's content makes the lines' addresses its own.
      return OneUnit([&](AbsBuilder& b) {
        b.content(0x10, 16).content(0x20010, 16).scope();
        c.records(b);
        b.scope();
      });
    });
}

TEST(AbsDebugRecords, AssemblerRecordsOnlyInsideAUnitsScope) {
  DebugCase betweenUnits{"between two units", nullptr, 0, {IDS_ABS_BAD_DEBUG_ITEM}};
  run(betweenUnits, [](const DebugCase&) {
    AbsBuilder b;
    b.header().unit().scope().scope().unitEnd().asmDebug(2, Word(0));
    return b;
  });
  DebugCase beforeScope{"before the first scope", nullptr, 0, {IDS_ABS_BAD_DEBUG_ITEM}};
  run(beforeScope, [](const DebugCase&) { return OneUnit([](AbsBuilder& b) { b.asmDebug(2, Word(0)); }); });
  DebugCase afterScope{"after the scope closed", nullptr, 0, {IDS_ABS_BAD_DEBUG_ITEM}};
  run(afterScope, [](const DebugCase&) { return OneUnit([](AbsBuilder& b) { b.scope().scope().asmDebug(2, Word(0)); }); });
}

// C entries: a global or static global (with the skipped bytes of its subtype), a type.
Bytes global(const std::string& name, const Bytes& type) { return Bytes(2 + 2 + 4 + 1, 0) + Name(name) + Bytes{static_cast<std::uint8_t>(type.size())} + type; }
const Bytes kInt{0, 1};
const Bytes kFunction1{2, 1, 0, 0, 0, 0, 0, 1};  // function number 1 (its element is 6 bytes), returning int
Bytes blocks(std::uint16_t function, std::uint8_t segment, const Bytes& entries) {
  return Word(function) + Word(0) + Word(0) + Bytes{segment} + Word(0) + entries;
}
Bytes block(std::uint16_t number, std::uint32_t start, std::uint32_t end) {
  return Word(number) + Word(0) + Word(0) + Long(start) + Long(end);
}
Bytes cFile(std::uint16_t number, const std::string& name) { return Word(0) + Word(number) + Long(9) + Name(name); }
Bytes cLines(std::uint16_t file, std::uint8_t segment, std::uint16_t line, std::uint32_t offset) {
  return Word(0) + Word(file) + Word(0) + Bytes{segment} + Word(0) + Word(line) + Word(0) + Word(0) + Long(offset);
}
Bytes structTag(const std::string& name, const Bytes& members) {
  return Word(0) + Word(0) + Word(1) + Word(1) + Long(2) + Name(name) + members;
}
Bytes structMember(const std::string& name) { return Bytes{1} + Long(0) + Long(0) + Name(name) + Bytes{2} + kInt; }

std::string functionAt(AbsFixture& f, DWORD address) {
  return f.app->m_DbgInfo.findFuncName(address) ? f.app->m_DbgInfo.getFuncName().str() : "none";
}

const DebugCase kCCases[] = {
    {"a record before any section", [](AbsBuilder& b) { b.cDebug(0, {}); }, 0, {IDS_ABS_BAD_DEBUG_ITEM}},
    {"a record after the section closed", [](AbsBuilder& b) { b.cSection(0).cSection(3).cDebug(0, {}); }, 0,
     {IDS_ABS_BAD_DEBUG_ITEM}},
    {"kinds 1 and 2 change nothing",
     [](AbsBuilder& b) { b.cSection(0).cSection(1).cDebug(0, {}).cSection(3).cSection(2).cDebug(0, {}); }, 0,
     {IDS_ABS_BAD_DEBUG_ITEM}},
    {"subtype 0 of length 2", [](AbsBuilder& b) { b.cSection(0).cDebug(0, {}).cSection(3); }, 1, {}},
    {"subtype 15", [](AbsBuilder& b) { b.cSection(0).cDebug(15, {}); }, 0, {IDS_ABS_BAD_DEBUG_ITEM}},
    {"an arguments record of its fixed part only", [](AbsBuilder& b) { b.cSection(0).cDebug(3, Word(1)); }, 0,
     {IDS_ABS_BAD_DEBUG_ITEM}},
    {"a blocks record of its fixed part only", [](AbsBuilder& b) { b.cSection(0).cDebug(9, blocks(1, 0, {})); }, 1, {}},
    {"entries overrunning the body",
     [](AbsBuilder& b) {
       Bytes g = global("g", kInt);
       g.pop_back();
       b.cSection(0).cDebug(1, global("f", kInt) + g);
     },
     0, {IDS_ABS_BAD_DEBUG_ITEM}},
    {"a global of function type names its function",
     [](AbsBuilder& b) {
       b.cSection(0).cDebug(1, global("f", kFunction1)).cDebug(9, blocks(1, 0, block(1, 0x100, 0x10F)));
       b.cDebug(1, global("two", Bytes{2, 2})).cDebug(9, blocks(2, 0, block(1, 0x200, 0x20F)));
       b.cDebug(1, global("g", kInt));
     },
     1, {},
     [](AbsFixture& f) {
       EXPECT_EQ(functionAt(f, 0x104), "f");
       EXPECT_EQ(functionAt(f, 0x204), "");
       EXPECT_TRUE(f.app->m_DbgInfo.findGlobal("f"));
       ASSERT_TRUE(f.app->m_DbgInfo.findGlobal("g"));
       EXPECT_EQ(f.app->m_DbgInfo.getVariableRecord().name.str(), "g");
       EXPECT_TRUE(f.app->m_bCDebugInfo);
     }},
    {"debug information off: read, not registered",
     [](AbsBuilder& b) { b.cSection(0).cDebug(1, global("f", kFunction1)).cDebug(10, cFile(1, "m.c")); }, 1, {},
     [](AbsFixture& f) {
       EXPECT_FALSE(f.app->m_DbgInfo.findGlobal("f"));
       EXPECT_FALSE(f.app->m_bCDebugInfo);
     },
     LOAD_CONTENT | LOAD_SYMBOLS},
    {"a name of length 0", [](AbsBuilder& b) { b.cSection(0).cDebug(13, Word(0) + Word(0) + Bytes{0} + Name("") + Bytes{2} + kInt); },
     1, {}},
    {"a return-offset body of 6 bytes", [](AbsBuilder& b) { b.cSection(0).cDebug(14, Word(1) + Word(4) + Word(0)); }, 0,
     {IDS_ABS_BAD_DEBUG_ITEM}},
    {"a struct tag ending at the body's end",
     [](AbsBuilder& b) { b.cSection(0).cDebug(7, structTag("pt", structMember("x") + structMember("y"))); }, 1, {},
     [](AbsFixture& f) {
       ASSERT_TRUE(f.app->m_DbgInfo.findStruct("pt", 0));
       EXPECT_EQ(f.app->m_DbgInfo.getSuUnEnumRecord()->tagName.str(), "pt");
     }},
    {"a struct member running past the body",
     [](AbsBuilder& b) {
       Bytes m = structMember("y");
       m.pop_back();
       b.cSection(0).cDebug(7, structTag("pt", structMember("x") + m));
     },
     0, {IDS_ABS_BAD_DEBUG_ITEM}, [](AbsFixture& f) { EXPECT_FALSE(f.app->m_DbgInfo.findStruct("pt", 0)); }},
    {"segment 1, offset 0x2000 gives 0x12000",
     [](AbsBuilder& b) { b.cSection(0).cDebug(10, cFile(1, "m.c")).cDebug(8, cLines(1, 1, 7, 0x2000)); }, 1, {},
     [](AbsFixture& f) { EXPECT_EQ(lineAt(f, 0x12000), "m.c 7"); }},
    {"a duplicated C line",
     [](AbsBuilder& b) {
       Bytes twice = cLines(1, 0, 7, 0x10) + Word(0) + Word(8) + Word(0) + Word(0) + Long(0x20) + Word(0) + Word(9) +
                     Word(0) + Word(0) + Long(0x10);
       b.cSection(0).cDebug(10, cFile(1, "m.c")).cDebug(8, twice);
     },
     0, {IDS_SOURCE_LINES_DUPLICATED}},
};

TEST(AbsDebugRecords, CLevelRecords) {
  // The unit's content makes address 0 one of its own.
  for (const DebugCase& c : kCCases)
    run(c, [](const DebugCase& c) {
      return OneUnit([&](AbsBuilder& b) {
        b.content(0, 16).content(0x200, 16).content(0x12000, 16);
        c.records(b);
      });
    });
}

}  // namespace
