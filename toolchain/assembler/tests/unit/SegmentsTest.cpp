#include <gtest/gtest.h>

#include <functional>

#include "Messages.h"
#include "SourceRun.h"

using kasmo::test::SourceRun;
using namespace kasmo;

namespace {

// A missing symbol fails the test without ending it, and the odd return value then makes the
// caller's comparison fail too, instead of a null pointer being read.
std::uint32_t valueOf(SourceRun& run, const char* name) {
  const SymbolRecord* s = run.symbol(name);
  EXPECT_NE(s, nullptr) << name;
  return s ? s->val.value : 0xDEADBEEF;
}

// A source body with the messages it must give and, where these do not tell enough, a look at the
// state after the run.
struct Case {
  const char* name;
  const char* body;  // follows TYPE (M610)
  // Code and source line joined by @; "" demands a run without messages.
  const char* messages;
  // Null where the messages alone decide the case.
  std::function<void(SourceRun&)> check;
};

// Code locations stay even: CSEG AT 1001H moves to 1002H, and DS 3 at 100H ends at 103H, which is
// raised to 104H, both with W38. A bit segment counts in bits, so its first label is 0E000H * 8.
// The last cases reach data addresses by arithmetic on LA = 0E000H: minus 0D000H gives 1000H and
// W39, plus 500H gives 0E500H and W37 while no ROM window is chosen, and plus 1000H gives 0F000H,
// which is accepted as an SFR address.
const Case kCases[] = {
    {"first CSEG continues the initial code location", "        CSEG\nLA:\n", "",
     [](SourceRun& r) { EXPECT_EQ(valueOf(r, "LA"), 0u); }},
    {"odd CSEG AT is raised by one", "        CSEG AT 1001H\nLA:\n", "W38@2",
     [](SourceRun& r) { EXPECT_EQ(valueOf(r, "LA"), 0x1002u); }},
    {"DS in CODE keeps the location even", "        CSEG AT 100H\n        DS 3\nLA:\n", "W38@3",
     [](SourceRun& r) { EXPECT_EQ(valueOf(r, "LA"), 0x104u); }},
    {"CSEG returns to the counter of its segment",
     "        CSEG AT 200H\n        DS 4\n        DSEG\n        CSEG\nLA:\n", "",
     [](SourceRun& r) { EXPECT_EQ(valueOf(r, "LA"), 0x204u); }},
    {"two AT blocks make two areas", "        CSEG AT 100H\n        DS 2\n        CSEG AT 300H\n        DS 6\n", "",
     [](SourceRun& r) {
       int code = 0;
       // Areas of size 0 are passed over, so what counts are the blocks of 2 and 6 bytes.
       // Continuing one area across the second AT would give 1.
       for (const AreaRecord& area : r.a.seg.areas)
         if (area.usage == U_Code && area.size > 0) ++code;
       EXPECT_EQ(code, 2);
     }},
    {"DSEG starts at the internal RAM", "        DSEG\nDA:\n", "",
     [](SourceRun& r) {
       EXPECT_EQ(valueOf(r, "DA"), 0xE000u);
       EXPECT_EQ(r.symbol("DA")->val.usage, U_Data);
     }},
    {"BSEG counts bits", "        BSEG\nBA:\n", "", [](SourceRun& r) { EXPECT_EQ(valueOf(r, "BA"), 0xE000u * 8); }},
    {"AT with a segment together with #", "        CSEG #2 AT 0:100H\n", "E17@2", nullptr},
    {"a data segment without memory still switches", "        DSEG #1\nDA:\n", "W40@2",
     [](SourceRun& r) { EXPECT_EQ(r.symbol("DA")->val.physSeg, 1u); }},
    {"NOFAR leaves one data segment", "        NOFAR\n        DSEG #1\n", "E03@3", nullptr},
    {"AT outside every area", "        DSEG AT 100H\n", "E14@2", nullptr},
    {"a repeated operand", "        DSEG AT 0E000H AT 0E010H\n", "E00@2", nullptr},
    {"OVL only in CSEG", "        DSEG OVL 0\n", "E00@2", nullptr},
    {"stack size made even", "        STACKSEG 101\n", "W01@2",
     [](SourceRun& r) { EXPECT_EQ(r.symbol("$STACK")->segment->size, 102u); }},
    {"stack too large", "        STACKSEG 65537\n", "E29@2", nullptr},
    {"RSEG of a later segment", "        RSEG LATER\nLATER   SEGMENT DATA\n", "E21@2", nullptr},
    {"RSEG of a name that is no segment", "X       EQU 1\n        RSEG X\n", "E20@3", nullptr},
    {"relocatable segment labels", "RAMSEG  SEGMENT DATA 2\n        RSEG RAMSEG\n        DS 6\nRA:\n", "",
     [](SourceRun& r) {
       // A label in a relocatable segment holds its offset there, not an address: after DS 6 it is
       // 6, relative to segment 1, the one relocatable segment of this source.
       const SymbolRecord* s = r.symbol("RA");
       EXPECT_EQ(s->val.value, 6u);
       EXPECT_EQ(s->val.relocBase, 1u);
       EXPECT_EQ(r.symbol("RAMSEG")->segment->kind, 1u);
     }},
    {"alignment not a power of two", "S1      SEGMENT DATA 3\n", "E30@2",
     [](SourceRun& r) { EXPECT_EQ(r.symbol("S1")->segment->kind, 1u); }},
    {"ALIGN needs an aligned relocatable segment", "S1      SEGMENT DATA 1\n        RSEG S1\n        ALIGN\n",
     "E30@4", nullptr},
    {"ALIGN in a bit segment", "        BSEG\n        ALIGN\n", "E18@3", nullptr},
    {"DS in a bit segment", "        BSEG\n        DS 1\n", "E18@3", nullptr},
    {"NVRAM attribute only for CODE", "S2      SEGMENT DATA NVRAM\n", "E31@2", nullptr},
    {"ORG moves the location", "        CSEG AT 100H\n        ORG 400H\nLA:\n", "",
     [](SourceRun& r) { EXPECT_EQ(valueOf(r, "LA"), 0x400u); }},
    {"ORG of another usage type", "        CSEG\nD       EQU 0:10H\n        DSEG\nDL:\n        CSEG\n        ORG DL\n",
     "E18@7", nullptr},
    {"ORG below the segment start", "        CSEG AT 200H\n        ORG 100H\n", "E14@3", nullptr},
    {"a DATA address outside data memory", "        DSEG AT 0E000H\nLA:\nV       EQU LA - 0D000H\n", "W39@4",
     nullptr},
    {"a DATA address in the ROM window",
     "        ROMWINDOW 0, 7FFFH\n        DSEG AT 0E000H\nLA:\nV       EQU LA - 0D000H\n", "W39@5", nullptr},
    {"a DATA address with the ROM window not chosen", "        DSEG AT 0E000H\nLA:\nV       EQU LA + 500H\n", "W37@4",
     nullptr},
    {"an SFR address is data", "        NOROMWIN\n        DSEG AT 0E000H\nLA:\nV       EQU LA + 1000H\n", "", nullptr},
};

}  // namespace

TEST(Segments, LocationsAreasAndMessages) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SourceRun run(std::string("        TYPE (M610)\n") + c.body + "        END\n");
    EXPECT_EQ(run.messages(), c.messages) << run.output();
    // Runs even when the messages differ, since EXPECT_EQ does not end the test.
    if (c.check) c.check(run);
  }
}

// Covers repeated, conflicting and misplaced target directives first, then the settings that
// accepted ones leave. The loop supplies a TYPE line itself, which is why the single TYPE in the
// first body is already the second. Repeating MODEL is accepted as long as the value stays the
// same.
TEST(Target, DirectivesStandOncePerSource) {
  struct TargetCase {
    const char* name;
    const char* body;
    const char* messages;
  } cases[] = {
      {"second TYPE", "        TYPE (M610)\n", "E13@2"},
      {"ROMWINDOW of a listed window", "        ROMWINDOW 0, 7FFFH\n", ""},
      {"ROMWINDOW not in the device file", "        ROMWINDOW 8000H, 0FFFFH\n", "E80@2"},
      {"NOROMWIN after ROMWINDOW", "        ROMWINDOW 0, 0\n        NOROMWIN\n", "E13@3"},
      {"MODEL twice with another value", "        MODEL LARGE\n        MODEL SMALL\n", "E13@3"},
      {"MODEL with the same value", "        MODEL LARGE, FAR\n        MODEL LARGE\n", ""},
      {"MODEL with a bad item", "        MODEL BIG\n", "E00@2"},
      {"MODEL after a name", "X       EQU 1\n        MODEL LARGE\n", "E57@3"},
      {"FASTFLOAT twice", "        FASTFLOAT\n        FASTFLOAT\n", "E13@3"},
      {"NOFAR twice", "        NOFAR\n        NOFAR\n", "E13@3"},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    SourceRun run(std::string("        TYPE (M610)\n") + c.body + "        END\n");
    EXPECT_EQ(run.messages(), c.messages) << run.output();
  }
  // A window of 0, 0 means that there is none, but it is still a choice: NOROMWIN after it gives
  // E13 in the table above. The symbol for the window's end exists all the same.
  SourceRun window("        TYPE (M610)\n        ROMWINDOW 0, 0\n        END\n");
  EXPECT_EQ(window.a.target.romWindowMode, RW_None);
  EXPECT_EQ(window.symbol("_$$ROMWINEND")->val.usage, U_Table);
  // Uses another target than the loop. Both items of MODEL must arrive, the code model and the
  // data model, and two code segments are then available.
  SourceRun large("        TYPE (M620)\n        MODEL LARGE, FAR\n        END\n");
  EXPECT_EQ(large.a.opt.memoryModel, kModelLarge);
  EXPECT_EQ(large.a.opt.dataModel, kDataFar);
  EXPECT_EQ(codeSegmentCount(large.a), 2u);
  // The command line counts as the first setting: /ML has already chosen the model, so a differing
  // MODEL in the source is refused like a second directive.
  SourceRun optionModel("        TYPE (M610)\n        MODEL SMALL\n        END\n", {"/NPR", "/NO", "/ML"});
  EXPECT_EQ(optionModel.messages(), "E13@2");
}
