// The device definition reader: the shared chip fixtures, the edge cases of the format,
// where the file is found, the ROM window selector and the hand-over to the simulator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

#include "DclSource.h"
#include "TrgFixture.h"
#include "files/DclInfo.h"
#include "files/DeviceDefinition.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"
#include "target/SfrMap.h"

namespace {

namespace fs = std::filesystem;
using platform::format;

std::string linear(const CAddressValue& a) { return format("%02X:%04X", a.m_nSegment, static_cast<unsigned>(a.m_dwOffset)); }

// Everything a reading sets, one line each.
std::string dump(CNqBaseApp& a) {
  // What a reading sets is spread over globals (g_pDclInfo, DclLimits, g_pNvramMap, g_pRomWinList)
  // and the app object. They are read in place, so call this after the reading and while the
  // fixture that holds the app is alive.
  const CDclInfo& d = *g_pDclInfo;
  // The definition's own revision and the app's string are printed side by side because they can
  // differ: the M620 row expects "revision  (A2)", with two blanks, where the first is empty and
  // the second holds A2. The minor version is padded to two digits, so a minor of 5 prints as
  // 1.05.
  std::string out = format("core %d revision %s (%s) target %s version %d.%02d\n", d.coreAccepted, d.revision,
                           a.m_strCoreRevision.GetString(), d.target, d.version.major, d.version.minor);
  out += format("limits code %06X-%06X data %06X-%06X general %06X-%06X last %d sfr %06X-%06X romwin %06X-%06X\n",
                DclLimits.codeStart, DclLimits.codeEnd, DclLimits.dataStart, DclLimits.dataEnd, DclLimits.generalStart,
                DclLimits.generalEnd, DclLimits.lastSegment, DclLimits.sfrStart, DclLimits.sfrEnd,
                DclLimits.romWindowStart, DclLimits.romWindowEnd);
  out += format("internal ram %s-%s extend %d,%d\nsymbols", linear(d.internalRamArea.start).c_str(),
                linear(d.internalRamArea.end).c_str(), d.extendFirst, d.extendSecond);
  // The search position is kept in m_DbgInfo between the calls, so do not start a second search
  // inside the loop. The expected strings depend on the order in which the search gives the
  // symbols. A bit symbol's value is the byte address times 8 plus the bit: P0_1 in M610 is F020 *
  // 8 + 1 = 78101 in hex.
  for (BOOL found = a.m_DbgInfo.findFirstSymName("*", 0x101FFF, "*"); found; found = a.m_DbgInfo.findNextSymName()) {
    symInfo s = a.m_DbgInfo.getSymNameInfo();
    out += format(" %s:%d:%02X:%X", s.name.GetString(), s.type, s.segment, static_cast<unsigned>(s.value));
  }
  out += "\nsfr names";
  for (int i = 0; i < d.sfrNames->GetCount(); ++i) {
    const SfrNameEntry& e = d.sfrNames->GetEntry(i);
    out += format(" %s@%04X/%d", e.name, static_cast<unsigned>(e.address), static_cast<int>(e.accessMark));
  }
  out += "\nsfr map";
  for (POSITION pos = a.m_pSfrAreaInfo->GetHeadPosition(); pos;) {
    const CSfrMapNode& n = a.m_pSfrAreaInfo->GetNext(pos);
    out += format(" %s:%02X:%02X,%02X", linear(n).c_str(), n.m_wValue, n.m_nByte1, n.m_nByte2);
  }
  out += "\nnvram";
  for (POSITION pos = g_pNvramMap->GetHeadPosition(); pos;) {
    const CNvramMapNode& n = g_pNvramMap->GetNext(pos);
    out += format(" %s-%s", linear(n.start).c_str(), linear(n.end).c_str());
  }
  out += "\nromwin";
  for (POSITION pos = g_pRomWinList->GetHeadPosition(); pos;) {
    const CRomWinNode& n = g_pRomWinList->GetNext(pos);
    out += format(" %s-%s=%d", linear(n.start).c_str(), linear(n.end).c_str(), static_cast<int>(n.m_dwValue));
  }
  out += format("\ncoprocessor %d", a.m_bHasCoprocessor);
  for (POSITION pos = a.m_CoprocessorNames.GetHeadPosition(); pos;) out += " " + a.m_CoprocessorNames.GetNext(pos).str();
  out += format("\ninterrupts %d", d.interruptCount);
  // The count above comes from the definition, the loop bound from the app, and they may differ:
  // after 65 interrupt lines the expected line is "interrupts 65" with no entry behind it.
  for (int i = 0; i < a.m_nInterruptFactors; ++i) {
    const INTERRUPTTABLE& t = a.m_InterruptTable[i];
    // The number after each slash is the mask for the bit before it: bit 3 at F030 gives F030.3/8.
    // An enable flag written as "-" shows as 0.0/1.
    out += format(" %s@%X ie %X.%d/%X irq %X.%d/%X", t.name, t.vector, t.enableAddress, t.enableBit, t.enableMask,
                  t.requestAddress, t.requestBit, t.requestMask);
  }
  return out + "\n";
}

// The line of the dump that starts with `prefix`.
std::string line(const std::string& dump, const std::string& prefix) {
  // The added newline ties the prefix to the start of a line and lets the first line match too.
  // The index needs no correction: the newline before a line sits in the extended string where
  // that line begins in dump, so "core" is found at 0. With several matching lines the first wins;
  // no match gives an empty string.
  std::size_t at = ("\n" + dump).find("\n" + prefix);
  return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
}

BOOL readText(TrgFixture& f, const std::string& text) {
  CDclSource source = CDclSource::FromText(text, "CHIP.DCL");
  return ApplyDeviceDefinition(*f.app, source);
}

// The folder part of `as` must exist, since copy_file makes no folders; SharedChipFixtures copies
// into bin/ after useBinFolder. An existing file of that name is replaced.
void placeChip(const TrgFixture& f, const std::string& chip, const std::string& as) {
  fs::copy_file(std::string(J5_SOURCE_DIR) + "/tests/chips/" + chip, f.dir / as, fs::copy_options::overwrite_existing);
}

// The whole dump is compared, so an extra symbol fails as much as a missing one, and a field added
// to dump() has to be added to the expected text of the three chips.
TEST(DeviceDefinition, SharedChipFixtures) {
  struct Case {
    const char* chip;
    const char* dump;
  } cases[] = {
      {"M610",
       "core 1 revision A2 (A2) target M610 version 1.00\n"
       "limits code 000000-00FFFF data 000000-00FFFF general 000000-000000 last 0 sfr 00F000-00F0FF romwin 000000-007FFF\n"
       "internal ram 00:E000-00:E3FF extend 0,0\n"
       "symbols P0_0:2:00:78100 P0_1:2:00:78101 P0:1:00:F020 P1:1:00:F021 TMR0:1:00:F030 DSR:1:00:F000 PSWSF:1:00:F010\n"
       "sfr names DSR@F000/2 PSWSF@F010/0 P0@F020/0 P1@F021/0 TMR0@F030/0\n"
       "sfr map 00:F000:C0:FF,FF 00:F020:0C:FF,FF 00:F021:0C:FF,0F 00:F030:CC:FF,FF 00:F031:0C:00,00 00:F010:04:FF,00\n"
       "nvram\n"
       "romwin 01:0000-01:0000=0 00:0000-00:7FFF=0\n"
       "coprocessor 0\n"
       "interrupts 2 00H:0008H@8 ie F020.0/1 irq F020.1/2 00H:000AH@A ie 0.0/1 irq F030.3/8\n"},
      {"M620",
       "core 1 revision  (A2) target M620 version 0.00\n"
       "limits code 000000-00FFFF data 000000-00FFFF general 010000-03FFFF last 3 sfr 00F000-00FFFF romwin 000000-006FFF\n"
       "internal ram 00:0000-00:0000 extend 2,4\n"
       "symbols P2:1:00:F040 DSR:1:00:F000\n"
       "sfr names DSR@F000/0 P2@F040/0\n"
       "sfr map\n"
       "nvram 00:7000-00:77FF 03:0000-03:7FFF\n"
       "romwin 01:0000-01:0000=0 00:0000-00:6FFF=0\n"
       "coprocessor 1\n"
       "interrupts 1 00H:0010H@10 ie 0.0/1 irq F040.0/1\n"},
      {"M630",
       "core 1 revision A3 (A3) target M630 version 1.00\n"
       "limits code 000000-00FFFF data 000000-00FFFF general 000000-000000 last 0 sfr 00F000-00F0FF romwin 000000-007FFF\n"
       "internal ram 00:0000-00:0000 extend 0,0\n"
       "symbols DSR:1:00:F000\n"
       "sfr names DSR@F000/0\n"
       "sfr map\n"
       "nvram\n"
       "romwin 01:0000-01:0000=0 00:0000-00:7FFF=0\n"
       "coprocessor 0\n"
       "interrupts 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip);
    TrgFixture f;
    std::string lower = c.chip;
    // The copy is named m610.dcl while the chip is called M610; on a file system that tells case
    // apart, the load succeeds only if the lookup ignores case.
    lower[0] = 'm';
    f.useBinFolder();
    placeChip(f, std::string(c.chip) + ".dcl", "bin/" + lower + ".dcl");
    f.app->m_strTargetMcuName = c.chip;
    f.app->m_nCoreFamily = 4;
    EXPECT_TRUE(f.app->LoadDeviceDefinition()) << f.messages();
    EXPECT_EQ(f.messages(), "");
    EXPECT_EQ(dump(*f.app), c.dump);
  }
}

constexpr const char* kBase = "#CORE \"J5\"\n#RAM 0, 0FFFFH\nSFR 0F000H, 0F0FFH\n";
constexpr const char* kParseError = "Error parsing DCL file";

// The lines are identical, vector 08H included, so the 65-line case is about their number alone.
// The flag F000.1 lies inside the SFR area F000 to F0FF of kBase, which the reader asks for: the
// case with 0E000H.1 is refused.
std::string interrupts(int count) {
  std::string text = std::string(kBase) + "#INTERRUPT\n";
  for (int i = 0; i < count; ++i) text += "08H, -, 0F000H.1\n";
  return text;
}

TEST(DeviceDefinition, EdgeCases) {
  struct Case {
    const char* name;
    std::string text;
    BOOL result;
    const char* messages;
    const char* prefix;  // of the dump line to compare
    const char* expected;
  } cases[] = {
      {"ENDDCL inside a skipped CASE block", std::string(kBase) + "#CASE SIM\n#ENDDCL\n#ENDCASE\n#DEFDATA\nX 0F001H\n",
       TRUE, "", "symbols", "symbols X:1:00:F001"},
      {"debugger in lower case starts a skipped block",
       std::string(kBase) + "#CASE debugger\n#DEFDATA\nX 0F001H\n#ENDCASE\n", TRUE, "", "symbols", "symbols"},
      {"keywords in any case", "#core \"j5\"\n#Ram 0, 0FFFFH\nsfr 0F000H, 0F0FFH\n", TRUE, "", "core", "core 1 revision  (A2) target  version 0.00"},
      {"comments and blank lines give no tokens; the line of an error is the file's",
       "#CORE \"J5\" ; the core\n\n; a comment\n#BAD\n", FALSE, "Syntax error\nCHIP.DCL(4)", "core",
       "core 1 revision  (A2) target  version 0.00"},
      {"an empty REVISION is A2", std::string(kBase) + "#REVISION \"\"\n", TRUE, "", "core",
       "core 1 revision A2 (A2) target  version 0.00"},
      {"a REVISION of 16 characters", std::string(kBase) + "#REVISION \"0123456789ABCDEF\"\n", FALSE, kParseError,
       "core", "core 1 revision  (A2) target  version 0.00"},
      {"VERSION 1.05", std::string(kBase) + "#VERSION \"1.05\"\n", TRUE, "", "core", "core 1 revision  (A2) target  version 1.05"},
      {"VERSION without a point stores nothing", std::string(kBase) + "#VERSION \"105\"\n", TRUE, "", "core",
       "core 1 revision  (A2) target  version 0.00"},
      {"VERSION of five characters before the point", std::string(kBase) + "#VERSION \"12345.1\"\n", FALSE, kParseError,
       "core", "core 1 revision  (A2) target  version 0.00"},
      {"an SFR named DATA", std::string(kBase) + "#DEFDATA\nDATA 0F000H\n", FALSE, "Syntax error\nCHIP.DCL(5)",
       "symbols", "symbols"},
      {"a RAM head line alone", "#CORE \"J5\"\n#RAM 0, 0FFFFH\n", FALSE, "Syntax error\nCHIP.DCL(3)", "core",
       "core 1 revision  (A2) target  version 0.00"},
      {"a copy without any statement or line end", "", FALSE, "Syntax error\nCHIP.DCL(1)", "core",
       "core 0 revision  (A2) target  version 0.00"},
      {"a last statement without a line end", "#CORE \"J5\"", FALSE, "Syntax error\nCHIP.DCL(1)", "core",
       "core 0 revision  (A2) target  version 0.00"},
      {"a colon right after a number", std::string(kBase) + "#ACCESS\n0F000H: RW-- 0FFH 0FFH\n", FALSE,
       "Syntax error\nCHIP.DCL(5)", "sfr map", "sfr map"},
      {"a blank before the colon", std::string(kBase) + "#ACCESS\n0F000H : rW-- 0FFH -\n", TRUE, "", "sfr map",
       "sfr map 00:F000:C0:FF,00"},
      {"a wrong access mark is reported and the parse goes on", std::string(kBase) + "#ACCESS\n0F000H : S-RW 1 2\n",
       TRUE, kParseError, "sfr map", "sfr map 00:F000:0C:01,02"},
      {"65 interrupt lines", interrupts(65), FALSE, "Number of interrupt factors exceeds maximum in DCL file",
       "interrupts", "interrupts 65"},
      {"\"-\" as the enable flag", interrupts(1), TRUE, "", "interrupts",
       "interrupts 1 00H:0008H@8 ie 0.0/1 irq F000.1/2"},
      {"an odd vector", std::string(kBase) + "#INTERRUPT\n09H, -, 0F000H.1\n", FALSE,
       "Interrupt vector address is the odd address in DCL file", "interrupts", "interrupts 1 @9 ie 0.0/0 irq 0.0/0"},
      {"a request flag outside the SFR area", std::string(kBase) + "#INTERRUPT\n08H, -, 0E000H.1\n", FALSE,
       "Invalid IRQ flag address in DCL file.", "interrupts", "interrupts 1 @8 ie 0.0/1 irq E000.0/0"},
      {"an unsupported core", "#CORE \"J6\"\n", FALSE, "DCL file for unsupported core", "core",
       "core 0 revision  (A2) target  version 0.00"},
      {"a byte above 127 outside a string", std::string(kBase) + "#DEFDATA\nX\xC4 0F000H\n", FALSE,
       "Syntax error\nCHIP.DCL(5)", "symbols", "symbols"},
      {"a token of more than 99 characters", std::string(kBase) + "#DEFDATA\n" + std::string(100, 'N') + " 0F000H\n",
       FALSE, kParseError, "symbols", "symbols"},
      {"an expression that does not evaluate", std::string(kBase) + "#DEFDATA\nX 0F0G0H\n", FALSE, "Invalid decimal constant",
       "symbols", "symbols"},
      {"a DEFDATA name over a four-byte SFR area", std::string(kBase) + "#DEFDATA\nTM0D 0F020H\n", TRUE, "",
       "sfr names", "sfr names TM0D@F020/0 TM0D+01H@F021/0 TM0D+02H@F022/0 TM0D+03H@F023/0"},
      {"word access marks the name, a byte access only a pair",
       std::string(kBase) + "#DEFDATA\nA 0F000H\nB 0F002H\n#ACCESS\n0F000H : RW-- 0 0\n0F002H : RWRW 0 0\n", TRUE, "",
       "sfr names", "sfr names A@F000/2 B@F002/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrgFixture f;
    f.app->m_nCoreFamily = 4;
    // The area table has to be there before the reading, which looks up #DEFDATA names in it. TM0D
    // spans F020 to F023, so its one entry yields four names, TM0D and TM0D+01H to TM0D+03H; names
    // such as A and B are not in the table and give one each.
    f.app->m_pSfrAreas = new CSfrAreaInfoCollection;
    f.app->m_pSfrAreas->AddTail(CSfrInfoNode{"TM0D", CDataAddress(0xF020), CDataAddress(0xF023)});
    EXPECT_EQ(readText(f, c.text), c.result);
    EXPECT_EQ(f.messages(), c.messages);
    EXPECT_EQ(line(dump(*f.app), c.prefix), c.expected);
  }
}

// Where a row writes two files, they carry different TARGET texts, so the target read afterwards
// tells which place was used. The rows fix this precedence: the program folder before DclPath, the
// DCL variable before the tool base's dcl and before ../Dcl/, and that dcl before ../Dcl/.
TEST(DeviceDefinition, WhereTheFileIsFound) {
  struct Case {
    const char* name;
    std::function<void(TrgFixture&)> setUp;
    const char* target;  // the TARGET of the file taken; nullptr: none found
  } cases[] = {
      {"beside the program, without regard to case",
       [](TrgFixture& f) { f.write("bin/chip.dcl", "#CORE \"J5\"\n#TARGET \"BESIDE\"\n"); }, "BESIDE"},
      {"the program folder before DclPath",
       [](TrgFixture& f) {
         f.write("bin/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"BESIDE\"\n");
         f.write("other/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"DCLPATH\"\n");
         platform::RegistryStore::currentUser().writeValue("Software\\Vorne\\Dolvo", "DclPath", f.path("other"));
       },
       "BESIDE"},
      {"DclPath with %J5TOOLBASE%",
       [](TrgFixture& f) {
         f.write("Chips/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"TOOLBASE\"\n");
         // The placeholder is stored unexpanded and with a backslash; to reach Chips/CHIP.DCL the
         // load has to replace it by the tool base, here the fixture's folder, and accept that
         // separator.
         platform::RegistryStore::currentUser().writeValue("Software\\Vorne\\Dolvo", "DclPath", "%J5TOOLBASE%\\Chips");
       },
       "TOOLBASE"},
      {"the DCL variable before ../Dcl/",
       [](TrgFixture& f) {
         f.write("env/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"VARIABLE\"\n");
         f.write("Dcl/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"DCLFOLDER\"\n");
         setenv("DCL", f.path("env").c_str(), 1);
       },
       "VARIABLE"},
      {"the DCL variable before the tool base's dcl",
       [](TrgFixture& f) {
         f.write("env/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"VARIABLE\"\n");
         f.write("dcl/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"BASEFOLDER\"\n");
         setenv("DCL", f.path("env").c_str(), 1);
       },
       "VARIABLE"},
      {"the tool base's dcl before ../Dcl/",
       [](TrgFixture& f) {
         // dcl and Dcl must be two folders, so this row needs a file system that tells case apart;
         // elsewhere the second write would replace the first file.
         f.write("dcl/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"BASEFOLDER\"\n");
         f.write("Dcl/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"DCLFOLDER\"\n");
       },
       "BASEFOLDER"},
      {"../Dcl/ beside the program last",
       [](TrgFixture& f) { f.write("Dcl/CHIP.DCL", "#CORE \"J5\"\n#TARGET \"DCLFOLDER\"\n"); }, "DCLFOLDER"},
      {"nowhere", [](TrgFixture&) {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrgFixture f;
    // Must come before setUp, which sets DCL in two of the rows; declared later it would act on
    // the value a row had just stored.
    ScopedEnv variable("DCL", nullptr);
    f.useBinFolder();
    f.app->m_strTargetMcuName = "CHIP";
    f.app->m_nCoreFamily = 4;
    // No target text names the chip: the question is answered Yes.
    if (c.target) f.ui.QueueAnswer(IDYES);
    c.setUp(f);
    BOOL result = f.app->LoadDeviceDefinition();
    if (!c.target) {
      EXPECT_FALSE(result);
      EXPECT_EQ(f.messages(), "DCL file not found.\r\nThese must be in same directory as VEXO.EXE.\nCHIP.DCL");
      // With no file read there is no target to compare. No question comes up either, which is why
      // no answer was queued for this row.
      continue;
    }
    EXPECT_EQ(std::string(g_pDclInfo->target), c.target);
  }
}

// The app expects M620 and the text names M610, so both rounds bring up the same question and the
// answer alone decides the result. No makes the reading return FALSE although the text itself has
// no error.
TEST(DeviceDefinition, TargetNameCheckAsksAndNoStops) {
  for (int answer : {IDYES, IDNO}) {
    TrgFixture f;
    f.app->m_strTargetMcuName = "M620";
    f.ui.QueueAnswer(answer);
    BOOL result = readText(f, std::string(kBase) + "#TARGET \"M610\"\n");
    EXPECT_EQ(result, answer == IDYES);
    EXPECT_EQ(f.messages(), "Mismatch between target chip and project file.\r\nContinue?");
  }
}

// The selector's name must be set before the load, because the load turns it into an address. M610
// has PSWSF at F010 in segment 0, hence 00:F010.
TEST(DeviceDefinition, RomWindowSelectorResolvesToItsReservedSymbol) {
  TrgFixture f;
  f.app->m_nRomWinType = 2;
  f.app->m_strRomWinSelectorName = "PSWSF";
  f.app->m_strTargetMcuName = "M610";
  f.app->m_nCoreFamily = 4;
  placeChip(f, "M610.dcl", "M610.DCL");
  ASSERT_TRUE(f.app->LoadDeviceDefinition());
  EXPECT_EQ(linear(f.app->m_RomWinSelectorAddr), "00:F010");
}

// What the simulator was handed.
std::string g_simulator;

// The callbacks are installed after the load, so g_simulator receives just what
// SendDeviceDefinitionToSimulator hands over. The expected string fixes the order as well:
// revision, interrupt table, settings.
TEST(DeviceDefinition, TheSimulatorTakesRevisionAndInterrupts) {
  TrgFixture f;
  f.app->m_strTargetMcuName = "M610";
  f.app->m_nCoreFamily = 4;
  placeChip(f, "M610.dcl", "M610.DCL");
  ASSERT_TRUE(f.app->LoadDeviceDefinition());
  g_simulator.clear();
  // The comma operator appends first and then returns 0. The lambdas capture nothing and write to
  // a global, so they can convert to plain function pointers.
  f.app->m_pfnSim.SetCoreRevision = [](const char* revision) { return g_simulator += revision, 0; };
  f.app->m_pfnSim.SetInterruptInfo = [](uint8_t count, const INTERRUPTTABLE* table) {
    for (int i = 0; i < count; ++i) g_simulator += format(" %s@%X", table[i].name, table[i].vector);
    return 0;
  };
  f.app->m_pfnSim.SetInterruptSetting = [](const INTERRUPTSETTING*) { return g_simulator += " settings", 0; };
  SendDeviceDefinitionToSimulator(*f.app);
  EXPECT_EQ(g_simulator, "A2 00H:0008H@8 00H:000AH@A settings");
}

}  // namespace
