// Change value from evaluator results of every class: where the code windows' text and
// the watch rows' items live, each window in its own order of evaluation, and what the
// device's facts make of a location (memory, SFR, SFR bit, register, or a refusal).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScriptedWatchSources.h"
#include "resources/VexoStrings.h"
#include "source/ChangeValue.h"
#include "watch/WatchItemNode.h"

namespace {

// Register rows carry their number in reg, apart from the address, so it is filled in after Result
// has built the rest; rows without a register leave it 0.
watchResult result(int resultClass, int type, int memoryKind, std::uint64_t address, std::uint64_t reg = 0) {
  watchResult r = Result(resultClass, type, memoryKind, "", 0, address);
  r.reg = reg;
  return r;
}

// The evaluator's answers to one text, and the evaluations asked for in order.
struct ScriptedEvaluations : CChangeEvaluations {
  // Empty means that the text is no address: Address then returns false and leaves the caller's
  // value untouched.
  std::optional<std::uint64_t> address;
  // In the tables key 4 is the C result and key 3 the assembler one. A mode without a key fails to
  // evaluate.
  std::map<int, watchResult> watches;  // by mode
  std::vector<std::string> asked;
  // The fixed counter 0x310 comes back as the scope of Address and Watch, which both check it, so
  // a location found in another scope fails the test.
  bool ProgramCounter(DWORD* pc) override {
    *pc = 0x310;
    return true;
  }
  bool Address(const CString&, DWORD scope, std::uint64_t* out) override {
    EXPECT_EQ(scope, 0x310u);
    // Recorded before the answer is known, so that failed evaluations count in the order too.
    asked.push_back("address");
    if (address) *out = *address;
    return address.has_value();
  }
  bool Watch(const CString&, DWORD scope, EXP_MODE mode, watchResult* out) override {
    EXPECT_EQ(scope, 0x310u);
    asked.push_back(mode == EXP_MODE_C ? "C" : "asm");
    const auto it = watches.find(mode);
    if (it == watches.end()) return false;
    *out = it->second;
    return true;
  }
};

// Turns a location into one line of text, so that a failed row prints all its fields at once. Only
// a missing location gives "none"; one without storage still prints, as storage -1.
std::string describe(const std::optional<ChangeLocation>& at) {
  if (!at) return "none";
  char text[96];
  std::snprintf(text, sizeof text, "storage %d address %X register %llu%s", at->storage, at->address,
                static_cast<unsigned long long>(at->registerNumber), at->bitItem ? " bit item" : "");
  return text;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

constexpr int kData = CHANGE_DATA, kCode = CHANGE_CODE, kReg = CHANGE_REGISTER;

}  // namespace

// Address is asked first. If it succeeds, the window's own mode is tried next and the other mode
// only if that one fails; if it fails, both windows try assembler and then C.
TEST(ChangeValue, TheCodeWindowsLocateTheirTextInTheirOwnOrder) {
  struct Case {
    const char* name;
    EXP_MODE first;
    std::optional<std::uint64_t> address;
    std::map<int, watchResult> watches;
    std::string located;
    std::string asked;
  };
  // The addresses differ on purpose: 8012 in the result can only come from the C variable, 8010
  // from Address, and 1234 would show that the assembler result's own address was used.
  const watchResult cVariable = result(6, 22, 1, 0x8012);
  const watchResult asmData = result(2, 2, 1, 0x1234);
  // Bit operands divide the bit address by 8: 0xF020 * 8 + 3 is 0x78103, which gives byte F020. A
  // C variable's registers are packed one to a byte, low part lowest: 0x14 is 20 (R0), 0x1514
  // pairs 20 and 21 into 36 (ER0), and 0x2524 pairs 36 and 37 into 44 (XR0). The packed value
  // stays in the address field.
  const Case cases[] = {
      // A text that is both an address and a C variable: the source window takes the C
      // result whole, the disassembly window the assembler operand at the address.
      {"source: address and C variable", EXP_MODE_C, 0x8010, {{4, cVariable}, {3, asmData}},
       "storage 1 address 8012 register 0", "address C"},
      {"disassembly: address and C variable", EXP_MODE_ASM, 0x8010, {{4, cVariable}, {3, asmData}},
       "storage 1 address 8010 register 0", "address asm"},
      {"an address neither watch accepts", EXP_MODE_C, 0x8100, {}, "storage 1 address 8100 register 0",
       "address C asm"},
      {"CODE operand", EXP_MODE_ASM, 0x300, {{3, result(2, 1, 1, 0)}}, "storage 0 address 300 register 0", "address asm"},
      {"TABLE operand", EXP_MODE_ASM, 0x400, {{3, result(2, 9, 1, 0)}}, "storage 0 address 400 register 0", "address asm"},
      {"BIT operand: the byte that holds it", EXP_MODE_ASM, 0xF020 * 8 + 3, {{3, result(2, 3, 1, 0)}},
       "storage 1 address F020 register 0", "address asm"},
      {"NVBIT operand", EXP_MODE_ASM, 0x8100 * 8 + 7, {{3, result(2, 12, 1, 0)}}, "storage 1 address 8100 register 0",
       "address asm"},
      {"TBIT operand: code at the bit address / 8", EXP_MODE_ASM, 0x300 * 8 + 1, {{3, result(2, 10, 1, 0)}},
       "storage 0 address 300 register 0", "address asm"},
      {"an SFR symbol of the DATA space", EXP_MODE_ASM, 0xF020, {{3, result(3, 2, 1, 0)}},
       "storage 1 address F020 register 0", "address asm"},
      {"a device symbol of another space is code", EXP_MODE_ASM, 0x200, {{3, result(3, 1, 1, 0)}},
       "storage 0 address 200 register 0", "address asm"},
      {"a register name from the C side first", EXP_MODE_C, 0, {{4, result(4, 14, 1, 0, 36)}},
       "storage 3 address 0 register 36", "address C"},
      {"memory through a register", EXP_MODE_ASM, 0x8000, {{3, result(4, 15, 1, 0x8000)}},
       "storage 1 address 8000 register 0", "address asm"},
      // Not an address: assembler syntax first in both windows.
      {"FP, not an address", EXP_MODE_C, std::nullopt, {{3, result(4, 14, 1, 0, 139)}, {4, cVariable}},
       "storage 3 address 0 register 139", "address asm"},
      {"a C variable in R0", EXP_MODE_C, std::nullopt, {{4, result(6, 21, 3, 0x14)}},
       "storage 3 address 14 register 20", "address asm C"},
      {"a C variable in R1:R0 is ER0", EXP_MODE_ASM, std::nullopt, {{4, result(6, 22, 3, 0x1514)}},
       "storage 3 address 1514 register 36", "address asm C"},
      {"a C variable in ER2:ER0 is XR0", EXP_MODE_ASM, std::nullopt, {{4, result(6, 23, 3, 0x2524)}},
       "storage 3 address 2524 register 44", "address asm C"},
      {"a stack variable", EXP_MODE_C, std::nullopt, {{4, result(6, 22, 2, 0xEF0)}},
       "storage 2 address EF0 register 0", "address asm C"},
      {"nothing evaluates", EXP_MODE_C, std::nullopt, {}, "none", "address asm C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each row, so that asked starts empty.
    ScriptedEvaluations e;
    e.address = c.address;
    e.watches = c.watches;
    EXPECT_EQ(describe(LocateCodeWindowText(e, "x", c.first)), c.located);
    // The list also proves where the search stops: "address C" means that the assembler mode was
    // not tried once C had answered.
    EXPECT_EQ(joined(e.asked), c.asked);
  }
}

// A watch row already holds its result, so nothing is evaluated here; the place follows from that
// result and the item's two attributes alone.
TEST(ChangeValue, AWatchRowLocatesItsItemsResult) {
  struct Case {
    const char* name;
    watchResult r;
    // Decides what a plain number points at: 1 makes it a data address, 0 a code address.
    DWORD addressAttr;
    // The value 3 marks the C variable as a bit item; with 1 the same variable at 10020 is located
    // without the mark.
    DWORD dataSize;
    std::string located;
  };
  watchResult number = result(1, 20, 1, 0);
  // A number's place comes from its value, not its address: the address stays 0 here, yet the rows
  // expect 8100.
  number.value = 0x8100;
  // Unlike in the code windows, a BIT symbol keeps its bit address, 0xF020 * 8 + 3 = 78103, and is
  // marked as a bit item. A TBIT symbol is still divided: 0x300 * 8 + 2 = 1802 gives code byte
  // 300.
  const Case cases[] = {
      {"a number used as a data address", number, 1, 0, "storage 1 address 8100 register 0"},
      {"a number used as a code address", number, 0, 0, "storage 0 address 8100 register 0"},
      {"a NUMBER symbol has no place", result(2, 6, 1, 0x55), 1, 0, "storage -1 address 55 register 0"},
      {"a TBIT symbol is its code byte", result(2, 10, 1, 0x300 * 8 + 2), 1, 0, "storage 0 address 300 register 0"},
      {"a TABLE symbol", result(2, 9, 1, 0x400), 1, 0, "storage 0 address 400 register 0"},
      {"a BIT symbol stays a bit address", result(2, 3, 1, 0xF020 * 8 + 3), 1, 0,
       "storage 1 address 78103 register 0 bit item"},
      {"a device symbol outside DATA and BIT", result(3, 1, 1, 0x200), 1, 0, "storage 0 address 200 register 0"},
      {"a register item", result(4, 14, 1, 0, 4), 1, 0, "storage 3 address 0 register 4"},
      {"a register bit", result(4, 16, 1, 0, 7), 1, 0, "storage 3 address 0 register 7"},
      {"a C variable in a physical segment", result(6, 22, 1, 0x10020), 1, 1, "storage 1 address 10020 register 0"},
      {"a bit item of a C variable", result(6, 22, 1, 0x10020), 1, 3, "storage 1 address 10020 register 0 bit item"},
      {"a C register variable", result(6, 21, 3, 0x19), 1, 0, "storage 3 address 19 register 25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expression and the remaining arguments are the same for all rows, so a difference in the
    // outcome comes from the result or the two attributes.
    CWatchItemNode item("x", &c.r, c.addressAttr, c.dataSize, 1, 0, 0, EXP_MODE_C);
    EXPECT_EQ(describe(LocateWatchItem(item)), c.located);
  }
}

namespace {

// The device of the object table: the SFR area F000H-F0FFH; P0 a byte SFR that may be
// read and written, TMR0 a word SFR with every right, WSFR a word SFR with byte writes
// only, PSWSF read only, F000H with no right at all; P0_3 a bit of P0, RO_1 a bit of
// PSWSF.
struct ScriptedFacts : CTargetFacts {
  int mode = 0;
  // The masks work by their differences: 0x0C has 0x08 beyond the read-only 0x04 and may be
  // written as a byte; 0xCC has 0x80 beyond 0x4C, and without it the word write is refused.
  std::map<DWORD, WORD> access = {{0xF020, 0x0C}, {0xF030, 0xCC}, {0xF050, 0x4C}, {0xF010, 0x04}, {0xF000, 0x00}};
  int DebugMode() override { return mode; }
  // Both ends belong to the area. F0F0 lies inside it but has no access entry, which is how the
  // row without a record is made.
  bool InSfrArea(DWORD address) override { return address >= 0xF000 && address <= 0xF0FF; }
  bool SfrAccess(DWORD address, WORD* out) override {
    const auto it = access.find(address);
    if (it != access.end()) *out = it->second;
    // False means no record, which differs from a record with no rights: F0F0 ends in "cannot
    // evaluate", F000 in "read only".
    return it != access.end();
  }
  // Width goes by name, so TMR0's address typed as 0F030H does not match and is treated as a byte
  // SFR.
  bool IsWordSfr(const CString& name) override { return name == "TMR0" || name == "tmr0" || name == "WSFR"; }
  // Hands out a bit address, byte address times 8 plus bit number, so P0_3 is 0x78103. An unknown
  // name leaves the output alone.
  bool BitSymbol(const CString& name, DWORD* bitAddress) override {
    if (name == "P0_3") return *bitAddress = 0xF020 * 8 + 3, true;
    if (name == "RO_1") return *bitAddress = 0xF010 * 8 + 1, true;
    return false;
  }
};

std::string describe(const ChangeObject& o) {
  // The default branch indexes this list with the kind's numeric value, so the order must follow
  // ChangeKind.
  static const char* const kinds[] = {"nothing", "code", "general", "data", "sfr", "sfr bit", "register", "refused"};
  char text[128];
  switch (o.kind) {
    case ChangeKind::Sfr:
      std::snprintf(text, sizeof text, "sfr %X %s%s", o.address, o.word ? "word" : "byte", o.readable ? " readable" : "");
      return text;
    case ChangeKind::SfrBit: std::snprintf(text, sizeof text, "sfr bit %X.%d", o.address, o.bit); return text;
    case ChangeKind::Register: std::snprintf(text, sizeof text, "register %d bits %d", o.registerId, o.bitsWritten); return text;
    case ChangeKind::Refused: return "refused " + std::to_string(o.message);
    default: std::snprintf(text, sizeof text, "%s %X", kinds[static_cast<int>(o.kind)], o.address); return text;
  }
}

// The defaults suit memory rows; register rows pass address 0 and their number.
ChangeLocation located(int storage, DWORD address, std::uint64_t reg = 0, bool bitItem = false) {
  ChangeLocation at;
  at.storage = storage, at.address = address, at.registerNumber = reg, at.bitItem = bitItem;
  return at;
}

}  // namespace

// Checks the decision only: no dialog opens and nothing is written. A refusal is an object too,
// compared by the id of its message.
TEST(ChangeValue, TheDevicesFactsMakeTheObjectOrRefuseIt) {
  struct Case {
    const char* name;
    ChangeLocation at;
    // The text matters beside the location, because word SFRs and reserved bits are recognised by
    // name.
    const char* text;
    int debugMode;
    std::string object;
  };
  // The low 32 bits of this number are 2; the row expects no dialog for the number as a whole.
  const std::uint64_t tooWide = (std::uint64_t{1} << 32) | 2;
  // At 10000H and above, three outcomes are told apart: a known bit symbol splits into byte and
  // bit (78103 is F020.3), a bit item is divided by 8 (12000 becomes data 2400), and the rest is a
  // general address. Register rows translate the evaluator's number into a RegisterId, 139 to 39
  // for FP, with the bits that its entry keeps.
  const Case cases[] = {
      {"code memory", located(kCode, 0x300), "x", 0, "code 300"},
      {"code memory outside debug mode 0", located(kCode, 0x300), "x", 1, "nothing 0"},
      {"code in a physical segment", located(kCode, 0x12000), "x", 0, "general 12000"},
      {"data memory", located(kData, 0x8100), "x", 0, "data 8100"},
      {"a stack variable", located(CHANGE_STACK, 0xEF0), "x", 0, "data EF0"},
      {"a byte SFR by name", located(kData, 0xF020), "P0", 0, "sfr F020 byte readable"},
      {"a word SFR by name, case not compared", located(kData, 0xF030), "tmr0", 0, "sfr F030 word readable"},
      {"the word SFR by address is a byte SFR", located(kData, 0xF030), "0F030H", 0, "sfr F030 byte readable"},
      {"a word SFR with only the byte write right", located(kData, 0xF050), "WSFR", 0,
       "refused " + std::to_string(IDS_SFR_READ_ONLY)},
      {"a read-only SFR", located(kData, 0xF010), "PSWSF", 0, "refused " + std::to_string(IDS_SFR_READ_ONLY)},
      {"an SFR without any right", located(kData, 0xF000), "DSR", 0, "refused " + std::to_string(IDS_SFR_READ_ONLY)},
      {"an SFR address without a record", located(kData, 0xF0F0), "0F0F0H", 0,
       "refused " + std::to_string(IDS_WATCH_CANNOT_EVALUATE)},
      {"a reserved bit symbol", located(kData, 0xF020 * 8 + 3), "P0_3", 0, "sfr bit F020.3"},
      {"a bit of an SFR without a write right", located(kData, 0xF010 * 8 + 1), "RO_1", 0,
       "refused " + std::to_string(IDS_SFR_READ_ONLY)},
      {"data at 10000H and above that is no bit", located(kData, 0x12000), "x", 0, "general 12000"},
      {"a bit item at 10000H and above", located(kData, 0x12000, 0, true), "x", 0, "data 2400"},
      {"FP is the ER14 entry", located(kReg, 0, 139), "FP", 0, "register 39 bits 16"},
      {"BP is the ER12 entry", located(kReg, 0, 140), "BP", 0, "register 38 bits 16"},
      {"CSR keeps 4 bits", located(kReg, 0, 4), "CSR", 0, "register 4 bits 4"},
      {"ECSR2 keeps 4 bits", located(kReg, 0, 134), "ECSR2", 0, "register 7 bits 4"},
      {"PSW keeps 8 bits", located(kReg, 0, 7), "PSW", 0, "register 0 bits 8"},
      {"EPSW3 keeps 8 bits", located(kReg, 0, 138), "EPSW3", 0, "register 3 bits 8"},
      {"QR8 keeps 64 bits", located(kReg, 0, 49), "QR8", 0, "register 45 bits 64"},
      {"CR15", located(kReg, 0, 115), "CR15", 0, "register 61 bits 8"},
      {"DSR is 141", located(kReg, 0, 141), "DSR", 0, "register 9 bits 8"},
      {"register 3 (ELR of the level): no dialog", located(kReg, 0, 3), "ELR", 0, "register -1 bits 0"},
      {"the coprocessor alias 50: no dialog", located(kReg, 0, 50), "CR0", 0, "register -1 bits 0"},
      {"register 142: no dialog", located(kReg, 0, 142), "x", 0, "register -1 bits 0"},
      {"high bits in the register number: no dialog", located(kReg, 0, tooWide), "x", 0, "register -1 bits 0"},
      {"no storage", located(CHANGE_NOTHING, 0x55), "x", 0, "nothing 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFacts facts;
    // Set before the call, since code memory at 300 gives an object in mode 0 and nothing in mode
    // 1.
    facts.mode = c.debugMode;
    EXPECT_EQ(describe(ChangeObjectOf(c.at, c.text, facts)), c.object);
  }
}
