// The absolute file reader on small files built record by record: damaged and
// out-of-order files with their messages, the staging and merging of program bytes, and
// what a load registers and leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "AbsFileFixture.h"
#include "resources/VexoStrings.h"

namespace {

using Build = std::function<AbsBuilder()>;

AbsBuilder records(std::function<void(AbsBuilder&)> add) {
  AbsBuilder b;
  add(b);
  return b;
}

struct DamageCase {
  const char* name;
  Build file;
  int result;
  std::vector<UINT> messages;  // ids, in order
  std::vector<int> answers = {};
};

// Every file is the smallest that shows its case.
const DamageCase kDamageCases[] = {
    {"a good file", [] { return OneUnit([](AbsBuilder& b) { b.content(0x1000, 4); }); }, 1, {}},
    {"a second module header", [] { return records([](AbsBuilder& b) { b.header().header(); }); }, 0,
     {IDS_ABS_BAD_MODULE_HEADER}},
    {"module end without a module", [] { return records([](AbsBuilder& b) { b.end(); }); }, 0, {IDS_ABS_BAD_MODULE_END}},
    {"module end naming another letter case", [] { return records([](AbsBuilder& b) { b.header().end("prog"); }); }, 0,
     {IDS_ABS_MODULE_NAME_MISMATCH}},
    {"memory definition outside a module", [] { return records([](AbsBuilder& b) { b.memoryDefinition(); }); }, 0,
     {IDS_ABS_BAD_MEMORY_DEFINITION}},
    {"two unit headers", [] { return records([](AbsBuilder& b) { b.header().unit().unit(); }); }, 0,
     {IDS_ABS_BAD_UNIT_HEADER}},
    {"unit end outside a unit", [] { return records([](AbsBuilder& b) { b.header().unitEnd(); }); }, 0,
     {IDS_ABS_BAD_UNIT_END}},
    {"segment outside a unit", [] { return records([](AbsBuilder& b) { b.header().segment("S", 0, 0, 0, 1); }); }, 0,
     {IDS_ABS_BAD_SEGMENT_DEFINE}},
    {"communal outside a unit", [] { return records([](AbsBuilder& b) { b.header().communal("C", 1, 0, 2); }); }, 0,
     {IDS_ABS_BAD_COMMUNAL_DEFINE}},
    {"public outside a unit", [] { return records([](AbsBuilder& b) { b.header().publicSymbol("P", 0, 0); }); }, 0,
     {IDS_ABS_BAD_PUBLIC_DEFINE}},
    {"external outside a unit", [] { return records([](AbsBuilder& b) { b.header().external("E"); }); }, 0,
     {IDS_ABS_BAD_EXTERNAL_DEFINE}},
    {"content outside a unit", [] { return records([](AbsBuilder& b) { b.header().content(0, 2); }); }, 0,
     {IDS_ABS_BAD_CONTENT}},
    {"scope outside a unit", [] { return records([](AbsBuilder& b) { b.header().scope(); }); }, 0,
     {IDS_ABS_BAD_SCOPE_DEFINE}},
    {"scope records toggling", [] { return OneUnit([](AbsBuilder& b) { b.scope().scope().scope().scope(); }); }, 1, {}},
    {"content of 8 bytes", [] { return OneUnit([](AbsBuilder& b) { b.record(objtools::CONTENT_RECORD, {0, 0, 0, 0, 0, 0, 0}); }); },
     0, {IDS_ABS_BAD_CONTENT}},
    {"content of 4097 data bytes", [] { return OneUnit([](AbsBuilder& b) { b.content(0, 4097); }); }, 0,
     {IDS_ABS_BAD_CONTENT}},
    {"content of 4096 data bytes", [] { return OneUnit([](AbsBuilder& b) { b.content(0, 4096); }); }, 1, {}},
    {"communal entries past the length",
     [] {
       return OneUnit([](AbsBuilder& b) {
         b.record(objtools::COMMUNAL_DEFINITION_RECORD, {0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 'C'});
       });
     },
     0,
     {IDS_ABS_COMMUNAL_TABLE_DAMAGED}},
    {"public entries past the length",
     [] {
       return OneUnit([](AbsBuilder& b) {
         std::vector<std::uint8_t> e = AbsBuilder::publicEntry("P", 0, 0);
         e.pop_back();
         b.record(objtools::PUBLIC_DEFINITION_RECORD, e);
       });
     },
     0, {IDS_ABS_PUBLIC_TABLE_DAMAGED}},
    {"external entries past the length",
     [] {
       return OneUnit([](AbsBuilder& b) { b.record(objtools::EXTERNAL_DEFINITION_RECORD, {0, 0, 0, 0, 0, 0, 3, 'E'}); });
     },
     0, {IDS_ABS_EXTERNAL_TABLE_DAMAGED}},
    {"segment entry of exact length",
     [] { return OneUnit([](AbsBuilder& b) { b.segment("CODE", 0, 0, 0, 0x100); }); }, 1, {}},
    {"segment entry one byte short",
     [] {
       return OneUnit([](AbsBuilder& b) {
         std::vector<std::uint8_t> e = AbsBuilder::segmentEntry("CODE", 0, 0, 0, 0x100);
         e.pop_back();
         b.record(objtools::SEGMENT_DEFINITION_RECORD, e);
       });
     },
     0, {IDS_ABS_BAD_SEGMENT_DEFINE}},
    {"a checksum error", [] { return OneUnit([](AbsBuilder& b) { b.content(0, 4).damageLastByte(); }); }, 0,
     {IDS_CHECKSUM_ERROR}},
    {"a zero type byte", [] { return records([](AbsBuilder& b) { b.header().raw({0}); }); }, 0, {}},
    {"an unknown type skipped by its length",
     [] { return OneUnit([](AbsBuilder& b) { b.record(0x28, {1, 2, 3}).record(0x08, {9}); }); }, 1, {}},
    {"an unknown type with a bad checksum",
     [] { return OneUnit([](AbsBuilder& b) { b.record(0x28, {1, 2, 3}).damageLastByte().record(0x08, {9}); }); }, 0,
     {IDS_CHECKSUM_ERROR}},
    {"a record cut short", [] { return records([](AbsBuilder& b) { b.header().unit().cut(2); }); }, 0,
     {IDS_FILE_READ_ERROR}},
    {"a length byte cut short", [] { return records([](AbsBuilder& b) { b.header().raw({0x20, 5}); }); }, 0,
     {IDS_FILE_READ_ERROR}},
    {"records ending before module end", [] { return records([](AbsBuilder& b) { b.header(); }); }, 0,
     {IDS_FILE_READ_ERROR}},
    {"an empty file", [] { return AbsBuilder(); }, 0, {IDS_FILE_READ_ERROR}},
    {"anything after module end ignored",
     [] {
       AbsBuilder b = OneUnit([](AbsBuilder&) {});
       return b.header("OTHER").raw({0, 0xFF, 0xFF});
     },
     1, {}},
    {"family 5 answered OK", [] { return records([](AbsBuilder& b) { b.header("PROG", 5).end(); }); }, 1,
     {IDS_ABS_UNSUPPORTED_FAMILY}, {IDOK}},
    {"family 5 answered Cancel", [] { return records([](AbsBuilder& b) { b.header("PROG", 5).end(); }); }, 0,
     {IDS_ABS_UNSUPPORTED_FAMILY}, {IDCANCEL}},
    {"chip STANDARD", [] { return records([](AbsBuilder& b) { b.header("PROG", 4, "STANDARD").end(); }); }, 1, {}},
    {"chip with other letters between the same digits",
     [] { return records([](AbsBuilder& b) { b.header("PROG", 4, "ML610").end(); }); }, 1, {}},
    {"chip name empty answered Yes", [] { return records([](AbsBuilder& b) { b.header("PROG", 4, "").end(); }); }, 1,
     {IDS_ABS_TARGET_MISMATCH}, {IDYES}},
    {"chip mismatch answered No", [] { return records([](AbsBuilder& b) { b.header("PROG", 4, "M620").end(); }); }, 0,
     {IDS_ABS_TARGET_MISMATCH}, {IDNO}},
    {"chip ending in another letter", [] { return records([](AbsBuilder& b) { b.header("PROG", 4, "M610A").end(); }); },
     1, {IDS_ABS_TARGET_MISMATCH}, {IDYES}},
};

TEST(AbsFileReader, DamagedAndOutOfOrderFiles) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    AbsFixture f;
    for (int answer : c.answers) f.ui.QueueAnswer(answer);
    EXPECT_EQ(f.load(c.file()), c.result);
    std::string expected;
    for (UINT id : c.messages) expected += (expected.empty() ? "" : " | ") + f.text(id);
    EXPECT_EQ(f.messages(), expected);
  }
}

TEST(AbsFileReader, ChipCheckSkippedByFlagAndSwitch) {
  for (int bySwitch : {0, 1}) {
    AbsFixture f;
    f.app->m_bNoTargetCheck = bySwitch;
    AbsBuilder b;
    b.header("PROG", 4, "M620").end();
    EXPECT_EQ(f.load(b, bySwitch ? 0x0F : 0x4F), 1);
    EXPECT_EQ(f.messages(), "");
  }
}

struct MergeCase {
  const char* name;
  std::function<void(AbsBuilder&)> records;
  std::vector<std::string> log;
  std::vector<std::pair<DWORD, DWORD>> contentRanges;
  DWORD flags = 0x0F;
  DWORD acceptLast = 0xFFFFF;
};

// Content bytes are the low byte of their address, so a byte read back shows where it came from.
const MergeCase kMergeCases[] = {
    {"16 and 16 bytes as one run of 32", [](AbsBuilder& b) { b.content(0x1000, 16).content(0x1010, 16); },
     {"code 001000+32", "send code 32/0", "reload data cache"}, {{0x1000, 0x101F}}},
    {"a gap", [](AbsBuilder& b) { b.content(0x1000, 16).content(0x1020, 16); },
     {"code 001000+16", "code 001020+16", "send code 48/0", "reload data cache"}, {{0x1000, 0x100F}, {0x1020, 0x102F}}},
    {"CODE then TABLE", [](AbsBuilder& b) { b.content(0x1000, 16).content(0x1010, 16, 5); },
     {"code 001000+16", "code 001010+16", "send code 32/0", "reload data cache"}, {{0x1000, 0x100F}, {0x1010, 0x101F}}},
    {"a run growing to 832 bytes with block 895",
     [](AbsBuilder& b) {
       for (DWORD a = 0; a < 14 * 64; a += 64) b.content(a, 64);
     },
     {"code 000000+832", "code 000340+64", "send code 896/0", "reload data cache"}, {{0, 0x37F}}},
    {"a run that would reach 0xFFFF", [](AbsBuilder& b) { b.content(0xFF00, 0xF0).content(0xFFF0, 16); },
     {"code 00FF00+240", "code 00FFF0+16", "send code 256/0", "reload data cache"}, {{0xFF00, 0xFFFF}}},
    {"a record at 0x12000 on its own", [](AbsBuilder& b) { b.content(0x11FF0, 16).content(0x12000, 16); },
     {"general 011FF0+16", "general 012000+16", "send general 32/0", "reload data cache"}, {{0x11FF0, 0x1200F}}},
    {"clipped to the accepted range", [](AbsBuilder& b) { b.content(0x7F00, 256).content(0x8000, 256); },
     {"code 007F00+256", "send code 256/0", "reload data cache"}, {{0x7F00, 0x80FF}}, 0x0F, 0x7FFF},
    {"a run wholly outside", [](AbsBuilder& b) { b.content(0x9000, 16); }, {"reload data cache"}, {{0x9000, 0x900F}},
     0x0F, 0x7FFF},
    {"memory type 3 written at once to data memory", [](AbsBuilder& b) { b.content(0x0200, 16, 3).content(0x1000, 2); },
     {"data 000200+16", "code 001000+2", "send code 2/0", "reload data cache"}, {{0x200, 0x20F}, {0x1000, 0x1001}}},
    {"without content nothing is written", [](AbsBuilder& b) { b.content(0x1000, 16).content(0x2000, 16); }, {},
     {{0x1000, 0x100F}, {0x2000, 0x200F}}, 0x0E},
};

TEST(AbsFileReader, ProgramBytesMergedIntoRuns) {
  for (const MergeCase& c : kMergeCases) {
    SCOPED_TRACE(c.name);
    AbsFixture f;
    ASSERT_EQ(f.load(OneUnit(c.records), c.flags, 0, c.acceptLast), 1);
    EXPECT_EQ(f.log, c.log);
    for (auto [first, last] : c.contentRanges) {
      contentInfo* range = f.app->m_DbgInfo.getContentInfo(first);
      ASSERT_NE(range, nullptr) << std::hex << first;
      EXPECT_EQ(range->startAdr, first);
      EXPECT_EQ(range->endAdr, last);
    }
    for (auto [address, value] : f.code.target) {
      if (value == 0xFF) continue;  // a gap's fill
      ASSERT_EQ(value, static_cast<BYTE>(address)) << std::hex << address;
    }
    EXPECT_EQ(f.messages(), "");
  }
}

TEST(AbsFileReader, GapsReachTheTargetWithTheFillValue) {
  for (DWORD flags : {0x0Fu, 0x8Fu}) {
    AbsFixture f;
    ASSERT_EQ(f.load(OneUnit([](AbsBuilder& b) { b.content(0x1000, 16).content(0x1020, 16); }), flags), 1);
    EXPECT_EQ(f.code.target.size(), 48u);
    EXPECT_EQ(f.code.target[0x1018], flags & LOAD_FILL_ZERO ? 0x00 : 0xFF);
    EXPECT_EQ(f.code.target[0x1020], 0x20);
  }
}

TEST(AbsFileReader, OnlyCodeWordsAreMarkedAndCommittedAfterAGoodLoad) {
  AbsFixture f;
  f.app->m_bHasExecutedMemory = 1;
  f.app->m_abLoadedCode[0] = 0xFF;  // a previous program's marks
  ASSERT_EQ(f.load(OneUnit([](AbsBuilder& b) { b.content(0x1000, 16).content(0x1010, 16, 5); })), 1);
  EXPECT_EQ(f.app->m_abLoadedCode[0], 0);
  EXPECT_EQ(f.app->m_abLoadedCode[0x100], 0xFF);
  EXPECT_EQ(f.app->m_abLoadedCode[0x101], 0);
  // A failed load leaves the committed marks as they were.
  ASSERT_EQ(f.load(OneUnit([](AbsBuilder& b) { b.content(0x2000, 16).content(0, 1).damageLastByte(); })), 0);
  EXPECT_EQ(f.app->m_abLoadedCode[0x100], 0xFF);
  EXPECT_EQ(f.app->m_abLoadedCode[0x200], 0);
}

TEST(AbsFileReader, SkippedRegionsAreReportedWithTheirLines) {
  AbsFixture f;
  f.code.areas = {{0, 0x0FFF, 2}, {0x1000, 0x1FFF, 0x200}, {0x2000, 0xFFFF, 2}};
  ASSERT_EQ(f.load(OneUnit([](AbsBuilder& b) { b.content(0x0FF0, 0x20).content(0x1FF0, 0x20); })), 1);
  EXPECT_EQ(f.messages(), f.text(IDS_INVALID_REGION_SKIPPED) + "00H:1000H - 00H:100FH\n00H:1FF0H - 00H:1FFFH\n");
  EXPECT_EQ(f.code.target.count(0x1000), 0u);
  EXPECT_EQ(f.code.target[0x2000], 0x00);
}

TEST(AbsFileReader, ARefusedWriteEndsTheLoad) {
  AbsFixture f;
  f.code.areas = {{0x8000, 0xFFFF, 2}};
  EXPECT_EQ(f.load(OneUnit([](AbsBuilder& b) { b.content(0x1000, 4).content(0x2000, 4); })), 0);
  EXPECT_EQ(f.messages(), f.text(IDS_LOAD_INVALID_REGION));
  EXPECT_TRUE(f.code.target.empty());
}

// One byte of a real file damaged: the type of a content record, now of no known type.
// Its checksum no longer holds, so the load ends and none of the program is sent.
TEST(AbsFileReader, ADamagedRecordTypeEndsTheLoadWithNothingSent) {
  AbsFixture f;
  EXPECT_EQ(f.load(OneUnit([](AbsBuilder& b) {
              b.content(0x1000, 4);
              const std::size_t second = b.bytes.size();
              b.content(0x2000, 4);
              b.bytes[second] = objtools::CONTENT_RECORD + 1;
            })),
            0);
  EXPECT_EQ(f.messages(), f.text(IDS_CHECKSUM_ERROR));
  EXPECT_TRUE(f.code.target.empty());
}

TEST(AbsFileReader, SymbolsSegmentsAndStepInRanges) {
  AbsFixture f;
  f.app->m_StepInSkipSegs.AddTail("$$lib");
  f.app->m_StepInSkipSegs.AddTail("$$lib");
  f.app->m_StepInContSegs.AddTail("$$lib");
  AbsBuilder file = OneUnit([](AbsBuilder& b) {
    b.segment("$$lib", 0, 1, 0x2000, 0x100).segment("TBL", 5, 0, 0x3000, 0x10).segment("ODD", 9, 0, 0, 1);
    b.communal("buf", 3, 0xE000, 8);
    b.publicSymbol("START", 0, 0x200).publicSymbol("_$own", 0, 0x210).publicSymbol("_main", 7, 0x10);
    b.publicSymbol("tbit", 6, 0x11).external("EXT");
  });
  ASSERT_EQ(f.load(file), 1);
  EXPECT_EQ(f.symbol("$$lib", 0xFFFF0000 | 0x1FFF), "0 1 2000 100");
  EXPECT_EQ(f.symbol("TBL", 0xFFFF0000 | 0x1FFF), "10 0 3000 10");
  EXPECT_EQ(f.symbol("ODD", 0xFFFF0000 | 0x1FFF), "12 0 0 1");
  EXPECT_EQ(f.symbol("buf", 0xFFFF0000 | 0x1FFF), "8 0 E000 8");
  EXPECT_EQ(f.symbol("START", SYM_CLASS_PUBLIC | 0x1FFF), "0 0 200 0");
  EXPECT_EQ(f.symbol("_main", SYM_CLASS_PUBLIC | 0x1FFF), "5 0 10 0");
  EXPECT_EQ(f.symbol("tbit", SYM_CLASS_PUBLIC | 0x1FFF), "11 0 11 0");
  EXPECT_EQ(f.symbol("_$own", 0xFFFF0000 | 0x1FFF), "");
  ASSERT_EQ(g_StepInSkipRanges->GetCount(), 2);
  EXPECT_EQ(g_StepInSkipRanges->GetHead().first, 0x12000u);
  EXPECT_EQ(g_StepInSkipRanges->GetHead().last, 0x120FFu);
  EXPECT_EQ(g_StepInContRanges->GetCount(), 1);
  EXPECT_EQ(g_strProgramName.str(), "PROG");
  EXPECT_EQ(g_strProgramPath.str(), f.path("prog.abs"));
}

TEST(AbsFileReader, WhatTheFlagsLeaveOut) {
  AbsBuilder file = OneUnit([](AbsBuilder& b) { b.segment("SEG", 0, 0, 0, 2).publicSymbol("START", 0, 0x200); });
  struct {
    DWORD flags;
    const char* segment;
    const char* symbol;
  } cases[] = {{LOAD_DEBUG_INFO, "0 0 0 2", ""}, {LOAD_SYMBOLS, "", "0 0 200 0"}, {0x07, "0 0 0 2", "0 0 200 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    AbsFixture f;
    ASSERT_EQ(f.load(file, c.flags), 1);
    EXPECT_EQ(f.symbol("SEG", 0xFFFF0000 | 0x1FFF), c.segment);
    EXPECT_EQ(f.symbol("START", SYM_CLASS_PUBLIC | 0x1FFF), c.symbol);
  }
  // The user's symbols go only when asked.
  for (DWORD flags : {0x07u, 0x0Fu}) {
    AbsFixture f;
    symInfo user;
    user.name = "mine";
    f.app->m_DbgInfo.addSymbol(user);
    ASSERT_EQ(f.load(file, flags), 1);
    EXPECT_EQ(f.symbol("mine", SYM_CLASS_USER | 0x1FFF).empty(), (flags & LOAD_CLEAR_SYMBOLS) != 0);
  }
}

TEST(AbsFileReader, MemoryModelAndUnitNames) {
  for (auto [model, large] : {std::pair{0, 1}, {1, 0}, {2, 1}}) {
    AbsFixture f;
    AbsBuilder b;
    b.header("PROG", 4, "M610", static_cast<std::uint8_t>(model)).unit("MAIN").unitEnd().end();
    ASSERT_EQ(f.load(b), 1);
    EXPECT_EQ(f.app->m_bLargeModel, large) << model;
    EXPECT_NE(f.app->m_DbgInfo.getUnitInfo("main"), nullptr);
  }
}

TEST(AbsFileReader, ASecondLoadRestartsTheDebugInformation) {
  AbsFixture f;
  AbsBuilder first, second;
  first.header("ONE").unit("a").unitEnd().end("ONE");
  second.header("TWO").unit("b").unitEnd().end("TWO");
  ASSERT_EQ(f.load(first), 1);
  ASSERT_EQ(f.load(second, 0x0F, 0, 0xFFFFF, "two.abs"), 1);
  EXPECT_EQ(f.app->m_DbgInfo.getUnitInfo("a"), nullptr);
  EXPECT_NE(f.app->m_DbgInfo.getUnitInfo("b"), nullptr);
  EXPECT_EQ(g_strProgramName.str(), "TWO");
}

TEST(AbsFileReader, FileNamesGetTheExtension) {
  AbsFixture f;
  AbsBuilder b = OneUnit([](AbsBuilder&) {});
  f.load(b, 0x0F, 0, 0xFFFFF, "prog.abs");
  f.load(b, 0x0F, 0, 0xFFFFF, "other.ABS");
  f.load(b, 0x0F, 0, 0xFFFFF, "third.bin");
  struct {
    const char* given;
    std::string opened;
  } cases[] = {{"prog", f.path("prog.abs")},        {"prog.", f.path("prog.abs")},
               {"other", f.path("other.ABS")},      {"other.ABS", f.path("other.ABS")},
               {"third.bin", f.path("third.bin")}};
  for (const auto& c : cases) {
    CAbsFileReader reader(f.path(c.given), 0x0F, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
    EXPECT_TRUE(reader.IsOpen()) << c.given;
    EXPECT_EQ(reader.GetPath().str(), c.opened) << c.given;
  }
  CAbsFileReader missing(f.path("none"), 0x0F, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(f.messages(), f.text(IDS_FILE_OPEN_ERROR));
}

// 300 records of 16 bytes: Stop is pressed during the tenth pump.
AbsBuilder manyRecords() {
  return OneUnit([](AbsBuilder& b) {
    for (DWORD a = 0; a < 300 * 16; a += 16) b.content(a, 16);
  });
}

TEST(AbsFileReader, StopAnsweredCancelGoesOnAndOkEnds) {
  for (bool macro : {false, true}) {
    for (int answer : {IDCANCEL, IDOK}) {
      SCOPED_TRACE(testing::Message() << "macro " << macro << " answer " << answer);
      AbsFixture f;
      struct Sink : CLogSink {
        std::string text;
        void AppendLog(const CString& t) override { text += t.str(); }
      } sink;
      f.app->SetLogSink(&sink);
      f.app->m_bMacroRunning = macro;
      f.ui.PressStopAtPump(10);
      f.ui.QueueAnswer(answer);
      EXPECT_EQ(f.load(manyRecords()), answer == IDOK ? 0 : 1);
      EXPECT_EQ(sink.text, macro && answer == IDOK ? "\r\n" + f.text(IDS_PROCESSING_CANCELED) : "");
      f.app->SetLogSink(nullptr);
    }
  }
}

TEST(AbsFileReader, ProgressNeverGoesBack) {
  AbsFixture f;
  ASSERT_EQ(f.load(manyRecords()), 1);
  int last = -1, shown = 0;
  for (const std::string& e : f.ui.Events()) {
    if (e.rfind("percent ", 0) != 0) continue;
    int percent = std::stoi(e.substr(8));
    EXPECT_GT(percent, last) << e;
    last = percent;
    ++shown;
  }
  EXPECT_GT(shown, 50);
  EXPECT_EQ(f.ui.Events().front(), "open 182 Loading...: Reading file...");
}

}  // namespace

namespace {

TEST(AbsFileReader, AFileChangedBeforeTheLoadIsNotRead) {
  AbsFixture f;
  f.load(OneUnit([](AbsBuilder&) {}));
  CAbsFileReader reader(f.path("prog.abs"), 0x0F, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
  ASSERT_TRUE(reader.IsOpen());
  std::ofstream(f.path("prog.abs"), std::ios::app) << "more";
  EXPECT_EQ(reader.Load(), 0);
  EXPECT_EQ(f.messages(), f.text(IDS_FILE_READ_ERROR));
}

}  // namespace
