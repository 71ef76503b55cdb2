// The target information reader: where the file is found, the function flags of each
// target kind, the emulator settings, the memory sections and the step-in lists.
#include <gtest/gtest.h>

#include <functional>

#include "TrgFixture.h"

namespace {

constexpr const char* kM610Kind7 =
    "flags trace 1 iebit 0 ramdm 0 extbrk 1 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 0 rtramread 0 "
    "mapchange 0 pascntbrk 0\n"
    "qov idreg M610QOV breakpoints 4 fpga m610.fpg\n"
    "model 1 rule 2 core 5\n"
    "code attributes 000000-007FFF:000A/0002 008000-00FFFF:0003/0200 010000-01FFFF:0002/0001 "
    "020000-02FFFF:0000/0001\n"
    "code map 000000-007FFF:0002 008000-00FFFF:0200 010000-01FFFF:0001 020000-02FFFF:0001 sent 0\n"
    "data attributes 00E000-00EFFF:0018/0010 00F000-00FFFF:1000/1000\n"
    "data map 00E000-00EFFF:0010 00F000-00FFFF:1000 sent 0\n"
    "general attributes 010000-01FFFF:0001/0001\n"
    "general map 010000-01FFFF:0001 sent 0\n"
    "sfrsav 00:F000-00:F0FF 00:F800-00:F8FF\n"
    "romwin 2 ROMWINSEL 00:0000\n"
    "sfr DSR=00:F000-00:F000 TM0D=00:F020-00:F021\n"
    "eeprom 030000-030FFF\n"
    "step-in skip [$$lib_code][] continue \n";

// The whole reading, twice: the second gives the same lists, not twice as many.
TEST(TargetInfo, FullReadingOfEverySection) {
  TrgFixture f;
  f.place("M610.TRG", "M610.TRG");
  f.place("M610LIB.SEG", "M610LIB.SEG");
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(f.read("M610", 7));
    EXPECT_EQ(DumpTargetInfo(*f.app), kM610Kind7);
    EXPECT_EQ(f.app->m_strTrgFile.str(), f.path("M610.TRG"));
  }
  // The continue list names a file that is nowhere.
  EXPECT_EQ(f.messages(),
            "File not found.\r\nThese must be in same directory as VEXO.EXE or TRG files.\nmissing.seg | "
            "File not found.\r\nThese must be in same directory as VEXO.EXE or TRG files.\nmissing.seg");
}

// The line of the dump that starts with `prefix`.
std::string dumpLine(const CNqBaseApp& app, const std::string& prefix) {
  std::string dump = DumpTargetInfo(app), key = prefix;
  dump.insert(0, 1, '\n');
  key.insert(0, 1, '\n');
  std::size_t at = dump.find(key);
  if (at != std::string::npos) ++at;
  return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
}

constexpr const char* kNoFunctionQuestion =
    "No emulator function data for the target ICE in the TRG file.\r\nContinue by default setting?";
constexpr const char* kFlagsPrefix = "flags";
constexpr const char* kUntouchedFlags =
    "flags trace 0 iebit 0 ramdm 0 extbrk 0 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 0 rtramread 0 "
    "mapchange 1 pascntbrk 0";

TEST(TargetInfo, FunctionFlagsByKindAndMode) {
  struct Case {
    const char* name;
    const char* fixture;
    int kind;
    int debugMode;
    int answer;  // to the question of missing function data; 0: none asked
    BOOL result;
    const char* flags;
  } cases[] = {
      {"kind 7 Yes: its row of defaults", "NOFUNC.TRG", 7, 0, IDYES, TRUE,
       "flags trace 1 iebit 0 ramdm 1 extbrk 1 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 0 rtramread 1 "
       "mapchange 0 pascntbrk 1"},
      {"kind 8 Yes", "NOFUNC.TRG", 8, 0, IDYES, TRUE,
       "flags trace 1 iebit 1 ramdm 1 extbrk 1 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 1 rtramread 1 "
       "mapchange 0 pascntbrk 1"},
      {"kind 5 Yes", "NOFUNC.TRG", 5, 0, IDYES, TRUE,
       "flags trace 0 iebit 0 ramdm 1 extbrk 0 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 0 rtramread 0 "
       "mapchange 0 pascntbrk 1"},
      {"kind 4 Yes", "NOFUNC.TRG", 4, 0, IDYES, TRUE,
       "flags trace 1 iebit 1 ramdm 1 extbrk 0 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 0 rtramread 1 "
       "mapchange 1 pascntbrk 1"},
      {"kind 2 Yes: the row of every other kind", "NOFUNC.TRG", 2, 0, IDYES, TRUE,
       "flags trace 1 iebit 1 ramdm 1 extbrk 1 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 1 rtramread 1 "
       "mapchange 1 pascntbrk 1"},
      {"No fails and changes no flag", "NOFUNC.TRG", 7, 0, IDNO, FALSE, kUntouchedFlags},
      {"kind 2 in mode 0 reads ICEFUNC", "M610.TRG", 2, 0, 0, TRUE,
       "flags trace 1 iebit 0 ramdm 1 extbrk 1 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 1 rtramread 1 "
       "mapchange 1 pascntbrk 1"},
      {"kind 3 has executed marks whatever IEBIT says", "M610.TRG", 3, 0, 0, TRUE,
       "flags trace 1 iebit 1 ramdm 1 extbrk 1 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 1 rtramread 1 "
       "mapchange 1 pascntbrk 1"},
      {"kind 2 in mode 1 reads QOVFUNC; lower-case enable is 0", "M610.TRG", 2, 1, 0, TRUE,
       "flags trace 0 iebit 1 ramdm 0 extbrk 0 eepromwr 0 fuse 1 eepromexe 0 eepromaccess 0 urst 0 rtramread 0 "
       "mapchange 0 pascntbrk 0"},
      {"kind 4 in mode 1 reads SIMFUNC; IEBIT DISABLE still 1", "M610.TRG", 4, 1, 0, TRUE,
       "flags trace 1 iebit 1 ramdm 0 extbrk 0 eepromwr 0 fuse 0 eepromexe 0 eepromaccess 0 urst 0 rtramread 1 "
       "mapchange 0 pascntbrk 0"},
      {"kind 5 reads VAMROFUNC", "M610.TRG", 5, 1, 0, TRUE,
       "flags trace 0 iebit 0 ramdm 0 extbrk 0 eepromwr 1 fuse 0 eepromexe 0 eepromaccess 0 urst 0 rtramread 0 "
       "mapchange 0 pascntbrk 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrgFixture f;
    f.place(c.fixture, "CHIP.TRG");
    f.place("M610LIB.SEG", "M610LIB.SEG");
    if (c.answer) f.ui.QueueAnswer(c.answer);
    EXPECT_EQ(f.read("CHIP", c.kind, c.debugMode), c.result);
    EXPECT_EQ(dumpLine(*f.app, kFlagsPrefix), c.flags);
    bool asked = !f.ui.Boxes().empty() && f.ui.Boxes()[0].text == kNoFunctionQuestion;
    EXPECT_EQ(asked, c.answer != 0);
    if (asked) {
      EXPECT_EQ(f.ui.Boxes()[0].type, MB_ICONQUESTION | MB_YESNO);
    }
  }
}

// Small files for the single-key cases.
constexpr const char* kSimTrace = "[SIMFUNC]\nTRACE=ENABLE\n";

TEST(TargetInfo, ValuesAndSections) {
  struct Case {
    const char* name;
    const char* text;
    std::function<void(CNqBaseApp&)> before;
    const char* prefix;    // of the dump line to compare
    const char* expected;
    const char* message;   // "" when none
  } cases[] = {
      {"TRACE in lower case asks", "[SIMFUNC]\nTRACE=enable\n", nullptr, "flags", kUntouchedFlags,
       kNoFunctionQuestion},
      {"Fixed is not FIXED", "[SIMFUNC]\nTRACE=ENABLE\n[ROMWIN]\nTYPE=Fixed\n", nullptr, "romwin",
       "romwin 0  00:0000", ""},
      {"FIXED", "[SIMFUNC]\nTRACE=ENABLE\n[ROMWIN]\nTYPE=FIXED\nSFRNAME=X\n", nullptr, "romwin", "romwin 1  00:0000",
       ""},
      {"an empty FPGADATAFILE keeps the earlier path", kSimTrace,
       [](CNqBaseApp& a) { a.m_strFpgaFile = "/earlier/first.fpg"; }, "qov", "qov idreg  breakpoints 0 fpga first.fpg",
       ""},
      {"an FPGA file with a folder is refused", "[SIMFUNC]\nTRACE=ENABLE\n[QOV]\nFPGADATAFILE=..\\x.fpg\n", nullptr,
       "qov", "qov idreg  breakpoints 0 fpga ",
       "Invalid TRG file format. Terminate VEXO debugger.\n[QOV] FPGADATAFILE=..\\x.fpg"},
      {"MMAP with no areas on the simulator keeps the map and sends it again", kSimTrace,
       [](CNqBaseApp&) { g_pCodeMemMap->AddTail(CCodeMemMapNode(CCodeAddress(0), CCodeAddress(0xFFFF), 2)); }, "code map", "code map 000000-00FFFF:0002 sent 1",
       ""},
      {"an address that does not evaluate fails the reading",
       "[SIMFUNC]\nTRACE=ENABLE\n[PMAP]\nNUMBER=1\nSTARTADRS1=12G4H\n", nullptr, "data attributes", "data attributes",
       "Invalid TRG file format. Terminate VEXO debugger.\n[PMAP] STARTADRS1=12G4H"},
      {"a NUMBER beyond any file fails the reading", "[SIMFUNC]\nTRACE=ENABLE\n[EEPROM]\nNUMBER=-1\n", nullptr,
       "eeprom", "eeprom", "Invalid TRG file format. Terminate VEXO debugger.\n[EEPROM] NUMBER=-1"},
      {"FAMILY_ID other than W27 is J5", "[SIMFUNC]\nTRACE=ENABLE\n[CORE]\nFAMILY_ID=X27\n", nullptr, "model",
       "model 2 rule 0 core 4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrgFixture f;
    f.write("CHIP.TRG", c.text);
    if (c.before) c.before(*f.app);
    if (std::string(c.message) == kNoFunctionQuestion) f.ui.QueueAnswer(IDNO);
    BOOL result = f.read("CHIP", 4);
    EXPECT_EQ(result, *c.message == 0);
    EXPECT_EQ(dumpLine(*f.app, c.prefix), c.expected);
    EXPECT_EQ(f.messages(), c.message);
  }
}

TEST(TargetInfo, InCircuitEmulatorInModeZeroKeepsItsMaps) {
  TrgFixture f;
  f.place("M610.TRG", "M610.TRG");
  f.place("M610LIB.SEG", "M610LIB.SEG");
  f.lists.data.AddTail(CDataMemMapNode(CDataAddress(0xE000), CDataAddress(0xFFFF), 8));
  ASSERT_TRUE(f.read("M610", 2));
  EXPECT_EQ(dumpLine(*f.app, "data attributes"), "data attributes 00E000-00EFFF:0018/0010 00F000-00FFFF:1000/1000");
  EXPECT_EQ(dumpLine(*f.app, "data map"), "data map 00E000-00FFFF:0008 sent 0");
}

TEST(TargetInfo, WhereTheFileIsFound) {
  const std::string notFound = "Target information file(.TRG) not found.\r\nThese must be in same directory as VEXO.EXE.\n";
  struct Case {
    const char* name;
    std::function<void(TrgFixture&)> setUp;
    const char* idreg;     // the IDREG of the file taken; nullptr: none found
    const char* lastPath;  // relative to the private folder, when none is found
  } cases[] = {
      {"beside the program, without regard to case",
       [](TrgFixture& f) { f.write("bin/chip.trg", "[QOV]\nIDREG=BESIDE\n"); }, "BESIDE", nullptr},
      {"the program folder before TrgPath",
       [](TrgFixture& f) {
         f.write("bin/CHIP.TRG", "[QOV]\nIDREG=BESIDE\n");
         f.write("other/CHIP.TRG", "[QOV]\nIDREG=TRGPATH\n");
         f.setTrgPath(f.path("other"));
       },
       "BESIDE", nullptr},
      {"TrgPath without a trailing separator",
       [](TrgFixture& f) {
         f.write("other/CHIP.TRG", "[QOV]\nIDREG=TRGPATH\n");
         f.setTrgPath(f.path("other"));
       },
       "TRGPATH", nullptr},
      {"%J5TOOLBASE% is the program folder's parent",
       [](TrgFixture& f) {
         f.write("Chips/CHIP.TRG", "[QOV]\nIDREG=TOOLBASE\n");
         f.setTrgPath("%J5TOOLBASE%\\Chips");
       },
       "TOOLBASE", nullptr},
      {"TrgPath before the tool base's trg",
       [](TrgFixture& f) {
         f.write("other/CHIP.TRG", "[QOV]\nIDREG=TRGPATH\n");
         f.write("trg/CHIP.TRG", "[QOV]\nIDREG=BASEFOLDER\n");
         f.setTrgPath(f.path("other"));
       },
       "TRGPATH", nullptr},
      {"the tool base's trg before ../Trg/",
       [](TrgFixture& f) {
         f.write("trg/CHIP.TRG", "[QOV]\nIDREG=BASEFOLDER\n");
         f.write("Trg/CHIP.TRG", "[QOV]\nIDREG=TRGFOLDER\n");
       },
       "BASEFOLDER", nullptr},
      {"../Trg/ beside the program last",
       [](TrgFixture& f) { f.write("Trg/CHIP.TRG", "[QOV]\nIDREG=TRGFOLDER\n"); }, "TRGFOLDER", nullptr},
      {"nowhere: the last path tried", [](TrgFixture&) {}, nullptr, "bin/../Trg/CHIP.TRG"},
      {"a /T file that does not exist: the program folder is not searched",
       [](TrgFixture& f) {
         f.write("bin/CHIP.TRG", "[QOV]\nIDREG=BESIDE\n");
         f.app->m_strTargetFileArg = f.path("given.trg").c_str();
       },
       nullptr, "given.trg"},
      {"a /T file is taken as named",
       [](TrgFixture& f) {
         f.write("bin/CHIP.TRG", "[QOV]\nIDREG=BESIDE\n");
         f.write("given.trg", "[QOV]\nIDREG=GIVEN\n");
         f.app->m_strTargetFileArg = f.path("GIVEN.TRG").c_str();
       },
       "GIVEN", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrgFixture f;
    f.useBinFolder();
    c.setUp(f);
    // The simulator-description pass reads only the location, CORE and SIMULATOR.
    BOOL result = f.read("CHIP", 2, 0, true);
    ASSERT_EQ(result, c.idreg != nullptr);
    if (!c.idreg) {
      EXPECT_EQ(f.messages(), notFound + f.path(c.lastPath));
      EXPECT_EQ(f.app->m_strTrgFile.str(), f.path(c.lastPath));
      continue;
    }
    f.app->m_bSimDescPass = 0;
    f.ui.QueueAnswer(IDYES);
    ASSERT_TRUE(f.app->ReadTargetInfoFile());
    EXPECT_EQ(f.app->m_strIdRegister.str(), c.idreg);
  }
}

}  // namespace

namespace {

// The selector SFR is looked up once the device definition has registered it.
TEST(TargetInfo, RomWindowSelectorFromTheReservedSymbols) {
  TrgFixture f;
  f.place("M610.TRG", "M610.TRG");
  f.place("M610LIB.SEG", "M610LIB.SEG");
  ASSERT_TRUE(f.read("M610", 7));
  f.app->ResolveRomWindowSelector();
  EXPECT_EQ(dumpLine(*f.app, "romwin"), "romwin 2 ROMWINSEL 00:0000");
  symInfo selector;
  selector.type = 1;  // DATA
  selector.value = 0xF030;
  selector.name = "ROMWINSEL";
  ASSERT_TRUE(f.app->m_DbgInfo.setRsrvSym(selector));
  f.app->ResolveRomWindowSelector();
  EXPECT_EQ(dumpLine(*f.app, "romwin"), "romwin 2 ROMWINSEL 00:F030");
}

}  // namespace
