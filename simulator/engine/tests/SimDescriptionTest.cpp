// The simulator description reader: the chip fixtures, faults that keep the defaults with
// a message, numbers in forms it does not take, and plug-in names outside the program
// folder.
#include <gtest/gtest.h>

#include <string>

#include "EngineFolder.h"
#include "engine/SimDescription.h"

namespace {

// Joins the messages in the order they were recorded, each ended by a newline, so comparing the
// result with one string checks wording, order and number at once. A description without faults
// gives an empty string.
std::string allErrors(const SimDescription& description) {
  std::string text;
  for (const std::string& error : description.errors) text += error + "\n";
  return text;
}

// useChip has to come before the read, because without it the folder holds no _default.cs8, as the
// missing-file test relies on. Messages therefore name _default.cs8 and not the fixture. path() is
// joined to file names without a separator, so it must end with one itself.
SimDescription readChip(const CEngineFolder& folder, const std::string& fixture) {
  folder.useChip(fixture);
  return readSimDescription(folder.path() + "_default.cs8", folder.path());
}

TEST(SimDescription, SmallChipNamesItsPluginsUpperCasedAndFindsThemWithoutCase) {
  CEngineFolder folder;
  SimDescription d = readChip(folder, "M610.cs8");
  EXPECT_TRUE(d.found);
  EXPECT_TRUE(d.errors.empty()) << allErrors(d);
  EXPECT_EQ(d.family, 0u);
  // The path carries the spelling and the .so ending of the file in the folder, not the spelling
  // used in the description.
  EXPECT_EQ(d.memoryPath, folder.path() + "Fennet.so");
  EXPECT_EQ(d.debugPath, folder.path() + "Grisk.so");
  EXPECT_EQ(d.coproPath, "");
  EXPECT_EQ(d.peripheralCount, 0u);
}

TEST(SimDescription, LargeChipGivesWaitCoprocessorAndPeripheral) {
  CEngineFolder folder;
  SimDescription d = readChip(folder, "M620.cs8");
  EXPECT_TRUE(d.errors.empty()) << allErrors(d);
  EXPECT_EQ(d.family, 0u);
  EXPECT_EQ(d.generalWaitCycles, 2u);
  EXPECT_EQ(d.coproPath, folder.path() + "Harlo.so");
  EXPECT_EQ(d.coproId, 33u);
  ASSERT_EQ(d.peripherals.size(), 1u);
  const PeripheralDescription& p = d.peripherals[0];
  // The name stays as the description writes it, with its .dll ending, while the path points to
  // the .so file that was found for it.
  EXPECT_EQ(p.name, "TickPeripheral.dll");
  EXPECT_EQ(p.path, folder.path() + "TickPeripheral.so");
  EXPECT_EQ(p.sfrStart, 0xF100);
  ASSERT_EQ(p.interrupts.size(), 1u);
  EXPECT_EQ(p.interrupts[0].vector, 0x20);
  EXPECT_EQ(p.interrupts[0].ieAddress, 0xF010);
  EXPECT_EQ(p.interrupts[0].ieBit, 2);
  EXPECT_EQ(p.interrupts[0].irqAddress, 0xF014);
  EXPECT_EQ(p.interrupts[0].irqBit, 2);
  EXPECT_EQ(p.interrupts[0].symbol, "TICKINT");
}

TEST(SimDescription, MissingFileReadsNothingAndSaysSo) {
  CEngineFolder folder;
  SimDescription d = readSimDescription(folder.path() + "_default.cs8", folder.path());
  EXPECT_FALSE(d.found);
  EXPECT_EQ(d.memoryPath, "");
  // Exactly one message: a missing file does not also bring the complaints about unnamed [MEMORY]
  // and [DEBUG] plug-ins that a description without them gets.
  ASSERT_EQ(d.errors.size(), 1u);
  EXPECT_NE(d.errors[0].find("not found"), std::string::npos);
}

TEST(SimDescription, OutOfRangeKeysCountAnErrorAndKeepTheirDefaults) {
  CEngineFolder folder;
  SimDescription d = readChip(folder, "broken/RANGE.cs8");
  // Family 0 is J5, the default, and W27 reads as 1. The value is compared with its case, so "w27"
  // is refused although section and key names match in any case.
  EXPECT_EQ(d.family, 0u);
  EXPECT_EQ(d.generalWaitCycles, 0u);
  EXPECT_EQ(d.coproId, 0u);
  EXPECT_EQ(d.peripheralCount, 0u);
  EXPECT_TRUE(d.peripherals.empty());
  // The numbers lie just past their limits (65 after 64, 256 after 255, 33 after 32), so a limit
  // moved by one changes this text.
  EXPECT_EQ(allErrors(d),
            "_default.cs8(4): [CORE] FAMILY_ID: \"w27\" is neither J5 nor W27\n"
            "_default.cs8(7): [MEMORY] GM_WAITCYC: 65 is outside 0 to 64\n"
            "_default.cs8(12): [COPRO] COPRO_ID: 256 is outside 1 to 255\n"
            "_default.cs8(14): [PERIPHERAL] PERIPHERAL_NUM: 33 is outside 0 to 32\n");
}

TEST(SimDescription, PeripheralFaultsEndItsInterruptsOrLeaveItUnloaded) {
  CEngineFolder folder;
  SimDescription d = readChip(folder, "broken/PERRANGE.cs8");
  EXPECT_EQ(allErrors(d),
            "_default.cs8(20): [PERIPHERAL] INT1_IEBIT2: 8 is outside 0 to 7\n"
            "_default.cs8(24): [PERIPHERAL] PERIPHERAL2_START: 0x10000 is outside 0 to 65535\n");
  // A peripheral with a refused start address still takes its place in the list, so the second
  // entry remains PERIPHERAL2. Its empty path is what marks it as not loaded.
  ASSERT_EQ(d.peripherals.size(), 2u);
  // The fault is in the second interrupt's IE bit: the first interrupt stays, the faulty one is
  // dropped, and the peripheral itself keeps its path.
  EXPECT_EQ(d.peripherals[0].interrupts.size(), 1u);
  EXPECT_FALSE(d.peripherals[0].path.empty());
  EXPECT_TRUE(d.peripherals[1].path.empty());
}

TEST(SimDescription, NumbersInOtherFormsAreFaultsNeverZero) {
  CEngineFolder folder;
  SimDescription d = readChip(folder, "broken/BADNUM.cs8");
  EXPECT_EQ(allErrors(d),
            "_default.cs8(5): [MEMORY] GM_WAITCYC: \"2 cycles\" is not a number: write decimal digits, or 0x and "
            "hexadecimal digits\n"
            "_default.cs8(10): [COPRO] COPRO_ID: \"0x\" is not a number: write decimal digits, or 0x and "
            "hexadecimal digits\n"
            "_default.cs8(14): [PERIPHERAL] PERIPHERAL1_START: \"F100\" is not a number: write decimal digits, or "
            "0x and hexadecimal digits\n");
  ASSERT_EQ(d.peripherals.size(), 1u);
  // "F100" without 0x is not taken as hexadecimal, and the peripheral is left without a path
  // rather than placed at address 0.
  EXPECT_TRUE(d.peripherals[0].path.empty());
}

TEST(SimDescription, NumberForms) {
  struct Case {
    const char* value;
    bool accepted;
    uint32_t read;
  };
  // Accepted values must also fit the 0 to 64 of GM_WAITCYC, the key used as the probe.
  // Surrounding blanks and quotes are dropped, and an empty value counts as 0 without a fault. The
  // last value is larger than 64 bits can hold and must be refused, not wrapped. Refused forms
  // read as 0 because the default stays.
  const Case cases[] = {
      {"12", true, 12},       {"0x0C", true, 12},   {"0X0c", true, 12},  {"  7  ", true, 7},
      {"", true, 0},          {"\"5\"", true, 5},   {"0x", false, 0},    {"C", false, 0},
      {"1F", false, 0},       {"+3", false, 0},     {"-1", false, 0},    {"3.0", false, 0},
      {"99999999999999999999", false, 0},
  };
  CEngineFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Both required plug-ins are named, so any message can only come from the number under test.
    std::string text = std::string("[MEMORY]\nNAME=Fennet.dll\nGM_WAITCYC=") + c.value + "\n[DEBUG]\nNAME=Grisk.dll\n";
    SimDescription d = parseSimDescription(text, "t.cs8", folder.path());
    EXPECT_EQ(d.errors.empty(), c.accepted) << allErrors(d);
    EXPECT_EQ(d.generalWaitCycles, c.read);
  }
}

// Where the software interrupt vectors begin: an even address that leaves room for 64.
TEST(SimDescription, SwiVectorStart) {
  // 64 vectors of 2 bytes take 0x80 bytes, so the last start is 0x10000 - 0x80 = 0xFF80, or 65408.
  // From 0xFF82 the area would end at 0x10002, past the segment.
  const struct {
    const char* line;
    uint32_t read;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"", 0, nullptr},
      {"SWI_VECTOR=0x80\n", 0x80, nullptr},
      {"SWI_VECTOR=0xFF80\n", 0xFF80, nullptr},
      {"SWI_VECTOR=0x81\n", 0, "t.cs8(2): [CORE] SWI_VECTOR: 0x81 is odd: the vectors are words"},
      {"SWI_VECTOR=0xFF82\n", 0, "t.cs8(2): [CORE] SWI_VECTOR: 0xFF82 is outside 0 to 65408"},
  };
  CEngineFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string("[CORE]\n") + c.line + "[MEMORY]\nNAME=Fennet.dll\n[DEBUG]\nNAME=Grisk.dll\n";
    SimDescription d = parseSimDescription(text, "t.cs8", folder.path());
    EXPECT_EQ(d.swiVectorStart, c.read);
    EXPECT_EQ(allErrors(d), c.error ? std::string(c.error) + "\n" : "");
  }
}

TEST(SimDescription, PluginNamesOnlyFromTheProgramFolder) {
  struct Case {
    const char* name;
    const char* error;  // nullptr: found
  };
  // Case and ending do not matter for a name that is found. Separators of both kinds, a drive
  // colon, a leading ".." and a control character are refused by form alone. "Fennetx.dll" passes
  // that check and fails only in the folder lookup, hence its different message.
  const Case cases[] = {
      {"Fennet.dll", nullptr},
      {"FENNET.DLL", nullptr},
      {"fennet", nullptr},
      {"Fennet.so", nullptr},
      {"../bin/Fennet.so", "is not a plain file name"},
      {"..", "is not a plain file name"},
      {"..Fennet.so", "is not a plain file name"},
      {"sub/Fennet.so", "is not a plain file name"},
      {"sub\\Fennet.dll", "is not a plain file name"},
      {"C:Fennet.dll", "is not a plain file name"},
      {"/usr/lib/Fennet.so", "is not a plain file name"},
      {"Fennet\t.dll", "is not a plain file name"},
      {"Fennetx.dll", "is not in the program folder"},
  };
  CEngineFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = std::string("[MEMORY]\nNAME=") + c.name + "\n[DEBUG]\nNAME=Grisk.dll\n";
    SimDescription d = parseSimDescription(text, "t.cs8", folder.path());
    if (!c.error) {
      EXPECT_EQ(d.memoryPath, folder.path() + "Fennet.so");
      EXPECT_TRUE(d.errors.empty()) << allErrors(d);
      continue;
    }
    EXPECT_EQ(d.memoryPath, "");
    ASSERT_EQ(d.errors.size(), 1u);
    EXPECT_NE(d.errors[0].find(c.error), std::string::npos) << d.errors[0];
    EXPECT_EQ(d.errors[0].rfind("t.cs8(2): [MEMORY] NAME: ", 0), 0u) << d.errors[0];
  }
}

TEST(SimDescription, FolderFixtureRefusesEveryName) {
  CEngineFolder folder;
  SimDescription d = readChip(folder, "broken/PLUGPATH.cs8");
  EXPECT_EQ(d.memoryPath, "");
  EXPECT_EQ(d.debugPath, "");
  EXPECT_EQ(d.coproPath, "");
  ASSERT_EQ(d.peripherals.size(), 1u);
  EXPECT_EQ(d.peripherals[0].path, "");
  // One message for each refused name: memory, debug, coprocessor and the peripheral, which stays
  // listed with an empty path.
  EXPECT_EQ(d.errors.size(), 4u) << allErrors(d);
}

TEST(SimDescription, ProfileRules) {
  CEngineFolder folder;
  // A UTF-8 mark, CRLF line ends, names in any case, the first of two keys, an unknown key
  // ignored, a plug-in path of 260 characters refused, and a line of no known form reported.
  std::string text =
      "\xEF\xBB\xBF[core]\r\nfamily_id = W27\r\n; comment\r\n[core]\r\nfamily_id = W27\r\nFAMILY_ID=J5\r\n[Memory]\r\nName=\"Fennet.dll\"\r\n"
      "UNKNOWN=1\r\n[DEBUG]\r\nNAME=Grisk.dll\r\nthis line is nothing\r\n[COPRO\r\n";
  SimDescription d = parseSimDescription(text, "t.cs8", folder.path());
  EXPECT_EQ(d.family, 1u);
  EXPECT_EQ(d.memoryPath, folder.path() + "Fennet.so");
  EXPECT_EQ(allErrors(d),
            "t.cs8(12): the line is neither [section], key=value nor a ; comment\n"
            "t.cs8(13): the line is neither [section], key=value nor a ; comment\n");

  // Makes the whole path exactly 260 characters, the shortest refused length. With a folder path
  // of 20 the name gets 237 letters, and 20 + 237 + 3 for ".so" is 260.
  std::string longName(259 - folder.path().size() + 1 - 3, 'a');
  // The file really exists, so the refusal comes from the length and not from a failed lookup.
  folder.write(longName + ".so", "");
  d = parseSimDescription("[MEMORY]\nNAME=" + longName + ".so\n[DEBUG]\nNAME=Grisk.dll\n", "t.cs8", folder.path());
  EXPECT_EQ(d.memoryPath, "");
  ASSERT_EQ(d.errors.size(), 1u);
  EXPECT_NE(d.errors[0].find("260 characters or longer"), std::string::npos);
}

TEST(SimDescription, RequiredPluginsAndCoprocessorId) {
  CEngineFolder folder;
  SimDescription d = parseSimDescription("[COPRO]\nNAME=Harlo.dll\n", "t.cs8", folder.path());
  // These messages carry no line number because no line holds the key. The default COPRO_ID of 0
  // becomes a fault only once a coprocessor is named; M610 names none and reads without errors.
  EXPECT_EQ(allErrors(d),
            "t.cs8: [MEMORY] NAME: no plug-in is named\n"
            "t.cs8: [DEBUG] NAME: no plug-in is named\n"
            "t.cs8: [COPRO] COPRO_ID: 0 is outside 1 to 255\n");
  // The missing id does not clear the path, so a filled coproPath alone does not mean the section
  // was free of faults.
  EXPECT_EQ(d.coproPath, folder.path() + "Harlo.so");
}

TEST(SimDescription, InterruptSymbolKeepsWhatItsFieldHolds) {
  CEngineFolder folder;
  std::string symbol(40, 'S');
  SimDescription d = parseSimDescription(
      "[MEMORY]\nNAME=Fennet.dll\n[DEBUG]\nNAME=Grisk.dll\n[PERIPHERAL]\nPERIPHERAL_NUM=1\nNAME1=TickPeripheral.dll\n"
      "INT1_NUM=1\nINT1_SYMBOL1=" + symbol + "\n",
      "t.cs8", folder.path());
  // Cutting the 40 characters to 31 is silent, and so is leaving out the start address and the
  // interrupt's other keys.
  EXPECT_TRUE(d.errors.empty()) << allErrors(d);
  ASSERT_EQ(d.peripherals.size(), 1u);
  ASSERT_EQ(d.peripherals[0].interrupts.size(), 1u);
  EXPECT_EQ(d.peripherals[0].interrupts[0].symbol, symbol.substr(0, 31));  // 32 with its terminator
}

}  // namespace
