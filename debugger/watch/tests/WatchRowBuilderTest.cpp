// The row texts and child rows of watch items, built from scripted evaluator results
// and memory images: C objects, memory runs, SFRs and registers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ScriptedWatchSources.h"
#include "platform/ui/Resources.h"
#include "resources/VexoResourceSet.h"
#include "watch/WatchRegisters.h"
#include "watch/WatchRowBuilder.h"
#include "watch/WatchValueText.h"

namespace {

// Radix numbers as the items store them; the row texts differ by them, as in 0x41, 65 and
// 0100-0001B.
constexpr DWORD kHex = 0, kDec = 1, kBin = 2;
// It is -2 and not -1 because 0xFFFFFFFF is a radix that the SFR bit case expects after the build.
constexpr DWORD kAnyRadix = static_cast<DWORD>(-2);  // the radix after the build is not checked

// What one direct child row has to show: its label in the expression column, its value and memory
// texts, and the expression its own item holds, which may differ from the label ("x" against
// "(s).x").
struct Child {
  std::string label, value, memory, expression;
};

struct Case {
  const char* name;
  // Runs before the row is built. An expression without a scripted result does not evaluate, which
  // some cases rely on.
  std::function<void(ScriptedWatchSources&)> script;  // the results and memory the row reads
  // A template only: the loop builds from a copy, so the table keeps its values.
  CWatchItemNode item;
  // Value, Type, Memory, Address of the row.
  std::vector<std::string> texts;
  // Left empty, this means that the row must have no children, not that they go unchecked.
  std::vector<Child> children = {};
  DWORD radixAfter = kAnyRadix;  // the item's radix after the build
  bool childrenChecked = true;                 // element rows of character arrays are not
};

// The defaults describe a C expression shown in hexadecimal as one unit. The parameter order
// differs from the constructor's, which takes the radix after the display bytes.
CWatchItemNode Item(const char* expression, const watchResult& r, DWORD radix = kHex, DWORD attribute = 1,
                    DWORD size = 0, DWORD bytes = 1, DWORD reverse = 0, DWORD mode = EXP_MODE_C) {
  return CWatchItemNode(expression, &r, attribute, size, bytes, radix, reverse, mode);
}
// The same for an assembler expression, where size and bytes matter: size 1 with 4 bytes shows
// four words. They have no defaults here, so each case states them.
CWatchItemNode AsmItem(const char* expression, const watchResult& r, DWORD radix, DWORD attribute, DWORD size,
                       DWORD bytes) {
  return Item(expression, r, radix, attribute, size, bytes, 0, EXP_MODE_ASM);
}

// Takes the result by value, so the caller's copy keeps its member list; the order of the names is
// the order expected of the child rows.
watchResult WithMembers(watchResult r, std::initializer_list<const char*> members) {
  for (const char* m : members) r.members.AddTail(m);
  return r;
}
watchResult WithEnumerator(watchResult r, const char* name) {
  r.enumerator = name;
  return r;
}
watchResult Array(watchResult r, WORD dimension) {
  r.dimension = dimension;
  return r;
}
// The number goes into reg, while value stays 0 unless given. The register cases script the
// contents in the sources instead, so a right text shows that the builder read the register and
// did not print the result's value.
watchResult Register(int number, std::uint64_t value = 0) {
  watchResult r = Result(4, 14, 3, "", value);
  r.reg = static_cast<std::uint64_t>(number);
  return r;
}

// For rows whose texts follow from the item's result alone.
void NoScript(ScriptedWatchSources&) {}

// The application with the English texts of its messages.
struct WithTexts {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  // The resource set is registered by address, so it has to stay alive until the destructor takes
  // it back. The destructor's body runs before the members are destroyed, which gives that order.
  WithTexts() { AfxSetResourceSet(&resources); }
  ~WithTexts() { AfxSetResourceSet(nullptr); }
};

// The elements of name[8] with the bytes given, each an unsigned char of the array.
std::function<void(ScriptedWatchSources&)> CharElements(const char* name, std::vector<int> bytes) {
  // The bytes are captured by value because the returned function runs later, in the test's loop.
  // Fewer than eight bytes leave the remaining elements without a result, which is how one case
  // gets an element that does not evaluate.
  return [name, bytes](ScriptedWatchSources& s) {
    // Built by appends: GCC 12 at -O3 takes the chain of + for a copy past any size.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // The key must match the builder's expression letter for letter: the array name in
      // parentheses and then the index, as in "(name)[0]".
      std::string element = "(";
      element.append(name).append(")[").append(std::to_string(i)).append("]");
      s.results[element] = Result(6, 21, 1, "char", static_cast<std::uint64_t>(bytes[i]), 0xE000 + i);
    }
  };
}

}  // namespace

TEST(WatchRowBuilder, RowTextsAndChildRowsByClass) {
  WithTexts env;
  // Value and address differ on purpose: 0xE010 has to appear in the Value column and 0xE100 in
  // the Address column, so exchanging them would show.
  const watchResult pos = WithMembers(Result(9, 26, 1, "pos", 0xE010, 0xE100), {"x", "next"});
  const watchResult s = WithMembers(Result(8, 26, 1, "pos", 0, 0xE010), {"x", "y"});
  // For the C objects the third argument of Result decides the Memory text: 1 gives RAM, 2 STACK,
  // 3 REG and 0 ROM. Addresses are split after the low 16 bits, so 0x1034E shows as 01:034EH. Bit
  // addresses count bits: 0x78103 is 0xF020 * 8 + 3 and shows as 00:F020H.3. A register variable's
  // address holds register numbers, so 0x1514 names registers 21 and 20, shown as R1:R0.
  Case cases[] = {
      {"an item that did not evaluate", NoScript, CWatchItemNode("gone", nullptr, 1, 0, 1, 0, 0, 4),
       {"Cannot evaluate expression", "", "", ""}},
      {"-1 as an int in decimal", NoScript, Item("i", Result(6, 22, 1, "int", 0xFFFF, 0xE000), kDec),
       {"-1", "int", "RAM", "00:E000H"}},
      {"-1 as an int in binary", NoScript, Item("i", Result(6, 22, 1, "int", 0xFFFF, 0xE000), kBin),
       {"1111-1111-1111-1111B", "int", "RAM", "00:E000H"}},
      {"0x41 as an unsigned char", NoScript, Item("c", Result(6, 33, 1, "unsigned char", 0x41, 0xE000)),
       {"0x41 'A'", "unsigned char", "RAM", "00:E000H"}},
      {"0x41 as an unsigned char in decimal", NoScript,
       Item("c", Result(6, 33, 1, "unsigned char", 0x41, 0xE000), kDec), {"65 'A'", "unsigned char", "RAM", "00:E000H"}},
      {"0x07 shows no character", NoScript, Item("c", Result(6, 33, 1, "unsigned char", 0x07, 0xE000)),
       {"0x7", "unsigned char", "RAM", "00:E000H"}},
      {"a float in hexadecimal", NoScript, Item("f", Result(6, 24, 1, "float", 0x3FC00000, 0xE000)),
       {"1.500000e+00", "float", "RAM", "00:E000H"}},
      {"a float in binary", NoScript, Item("f", Result(6, 24, 1, "float", 0x3FC00000, 0xE000), kBin),
       {"1.500000e+00", "float", "RAM", "00:E000H"}},
      {"a register variable", NoScript, Item("r", Result(6, 22, 3, "int", 5, 0x1514)), {"0x5", "int", "REG", "R1:R0"}},
      {"a stack variable", NoScript, Item("l", Result(6, 22, 2, "int", 5, 0xFFE0)), {"0x5", "int", "STACK", "00:FFE0H"}},
      {"a C constant", NoScript, Item("3+4", Result(5, 22, 1, "int", 7)), {"0x7", "int", "RAM", ""}},
      {"a bit field", NoScript, Item("b.f", Result(6, 34, 1, "unsigned int : 1", 1, 0x78103)),
       {"0x1", "unsigned int : 1", "RAM", "00:F020H.3"}},
      {"a write-only SFR variable", [](ScriptedWatchSources& s) { s.sfrAccess[0xF020] = 0x08; },
       Item("P0", Result(6, 21, 1, "char", 1, 0xF020)), {"Write Only", "char", "RAM", "00:F020H"}},
      {"an untagged structure",
       [](ScriptedWatchSources& s) { s.results["(u).a"] = Result(6, 22, 1, "int", 1, 0xE000); },
       Item("u", WithMembers(Result(8, 26, 1, "_Notag", 0, 0xE000), {"a"})), {"", "struct ", "RAM", "00:E000H"},
       {{"a", "0x1", "RAM", "(u).a"}}},
      {"a structure with its members",
       [](ScriptedWatchSources& s) {
         // Members are looked up as "(s).x", with the object in parentheses, and the child item
         // keeps that whole expression while its label is just "x".
         s.results["(s).x"] = Result(6, 22, 1, "int", 3, 0xE010);
         s.results["(s).y"] = Result(6, 22, 1, "int", 4, 0xE012);
       },
       Item("s", s), {"", "struct pos", "RAM", "00:E010H"},
       {{"x", "0x3", "RAM", "(s).x"}, {"y", "0x4", "RAM", "(s).y"}}},
      {"a union of which a member does not evaluate",
       [](ScriptedWatchSources& s) { s.results["(w).w"] = Result(6, 34, 1, "unsigned int", 0x1234, 0xE000); },
       Item("w", WithMembers(Result(8, 27, 1, "word", 0, 0xE000), {"w", "b"})), {"", "union word", "RAM", "00:E000H"},
       {{"w", "0x1234", "RAM", "(w).w"}, {"b", "Cannot evaluate expression", "", "(w).b"}}},
      {"a structure pointer",
       [](ScriptedWatchSources& s) {
         // Through a pointer the member expression uses "->", and the children leave the Memory
         // text empty, unlike those of a structure itself.
         s.results["(p)->x"] = Result(6, 22, 1, "int", 3, 0xE100);
         s.results["(p)->next"] = Result(9, 26, 1, "pos", 0, 0xE102);
       },
       Item("p", pos), {"0xE010", "struct pos", "RAM", "00:E100H"},
       {{"x", "0x3", "", "(p)->x"}, {"next", "0x0", "", "(p)->next"}}},
      {"a structure pointer at pointer level 0",
       [](ScriptedWatchSources& s) {
         // At level 0 the members are still listed but not followed. Their results are scripted
         // all the same, so "discontinued" cannot come from a failed evaluation.
         s.pointerLevel = 0;
         s.results["(p)->x"] = Result(6, 22, 1, "int", 3, 0xE100);
         s.results["(p)->next"] = Result(9, 26, 1, "pos", 0, 0xE102);
       },
       Item("p", pos), {"0xE010", "struct pos", "RAM", "00:E100H"},
       {{"x", "discontinued", "", "(p)->x"}, {"next", "discontinued", "", "(p)->next"}}},
      {"char name[8] holding abc and 0", CharElements("name", {'a', 'b', 'c', 0, 'x', 'y', 'z', 0}),
       Item("name", Array(Result(11, 21, 1, "char [8]", 0, 0xE000), 8)), {"\"abc\"", "char [8]", "RAM", "00:E000H"},
       {}, kAnyRadix, false},
      {"char name[8] without a 0", CharElements("name", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}),
       Item("name", Array(Result(11, 21, 1, "char [8]", 0, 0xE000), 8)), {"", "char [8]", "RAM", "00:E000H"},
       {}, kAnyRadix, false},
      {"char name[8] with an unprintable byte", CharElements("name", {'a', 7, 0, 0, 0, 0, 0, 0}),
       Item("name", Array(Result(11, 21, 1, "char [8]", 0, 0xE000), 8)), {"", "char [8]", "RAM", "00:E000H"},
       {}, kAnyRadix, false},
      {"char name[8] with an element that does not evaluate", CharElements("name", {'a', 'b'}),
       Item("name", Array(Result(11, 21, 1, "char [8]", 0, 0xE000), 8)), {"", "char [8]", "RAM", "00:E000H"},
       {}, kAnyRadix, false},
      {"int a[3]",
       [](ScriptedWatchSources& s) {
         // The values count up from 10 and the addresses step by 2: (a)[1] is 11, shown as 0xB, at
         // 0xE002.
         for (int i = 0; i < 3; ++i)
           s.results["(a)[" + std::to_string(i) + "]"] = Result(6, 22, 1, "int", 10u + i, 0xE000u + 2 * i);
       },
       Item("a", Array(Result(11, 22, 1, "int [3]", 0, 0xE000), 3)), {"", "int [3]", "RAM", "00:E000H"},
       {{"[0]", "0xA", "RAM", "(a)[0]"}, {"[1]", "0xB", "RAM", "(a)[1]"}, {"[2]", "0xC", "RAM", "(a)[2]"}}},
      {"an enumerator in hexadecimal", NoScript, Item("e", WithEnumerator(Result(10, 31, 1, "enum color", 1, 0xE000), "RED")),
       {"RED (0x1)", "enum color", "RAM", "00:E000H"}},
      {"an enumerator in decimal", NoScript,
       Item("e", WithEnumerator(Result(10, 31, 1, "enum color", 1, 0xE000), "RED"), kDec),
       {"RED (1)", "enum color", "RAM", "00:E000H"}},
      {"an enumerator in binary", NoScript,
       Item("e", WithEnumerator(Result(10, 31, 1, "enum color", 1, 0xE000), "RED"), kBin),
       {"RED (0000-0000-0000-0001B)", "enum color", "RAM", "00:E000H"}},
      {"an enumeration without an enumerator", NoScript, Item("e", Result(10, 31, 1, "enum color", 9, 0xE000), kDec),
       {"9", "enum color", "RAM", "00:E000H"}},
      {"a pointer to int",
       [](ScriptedWatchSources& s) { s.results["*p"] = Result(6, 22, 1, "int", 32, 0xE200); },
       Item("p", Result(7, 22, 1, "int *", 0xE200, 0xE000)), {"0xE200", "int *", "RAM", "00:E000H"},
       {{" ", "0x20", "", "*p"}}},
      {"a pointer to a pointer",
       [](ScriptedWatchSources& s) {
         // The child of a pointer to a pointer is labelled with its expression "*pp", where the
         // child of a plain pointer has a single blank.
         s.results["*pp"] = Result(7, 22, 1, "int *", 0xE200, 0xE010);
         // This serves the level below the child; the loop checks direct children only.
         s.results["**pp"] = Result(6, 22, 1, "int", 32, 0xE200);
       },
       Item("pp", Result(7, 22, 1, "int **", 0xE010, 0xE000)), {"0xE010", "int **", "RAM", "00:E000H"},
       {{"*pp", "0xE200", "", "*pp"}}},
      {"a function pointer has no child", NoScript, Item("fp", Result(7, 37, 1, "int (*)()", 0x34E, 0xE000)),
       {"0x34E", "int (*)()", "RAM", "00:E000H"}},
      {"an array parameter",
       [](ScriptedWatchSources& s) { s.results["*(v)"] = Result(6, 22, 1, "int", 7, 0xE200); },
       Item("v", Result(14, 22, 2, "int *", 0xE200, 0xFFE0)), {"0xE200", "int *", "STACK", "00:FFE0H"},
       {{"*(v)", "0x7", "RAM", "*(v)"}}},
      {"a function", NoScript, Item("weigh", Result(12, 22, 0, "int ()", 0x1034E, 0)), {"", "function", "ROM", "01:034EH"}},
      {"a label", NoScript, Item("top", Result(13, 0, 0, "", 0x200, 0)), {"", "label", "ROM", "00:0200H"}},
      // Numbers and program symbols as memory runs.
      {"0xF000 as data words",
       [](ScriptedWatchSources& s) { s.Put(WatchMemory::Data, 0xF000, {1, 0, 2, 0, 3, 0, 4, 0}); },
       AsmItem("0F000H", Result(1, 20, 1, "", 0xF000), kHex, 1, 1, 4), {"0001H 0002H 0003H 0004H ", "", "RAM", ""}},
      {"0xF001 reads from 0xF000",
       [](ScriptedWatchSources& s) { s.Put(WatchMemory::Data, 0xF000, {1, 0, 2, 0, 3, 0, 4, 0}); },
       AsmItem("0F001H", Result(1, 20, 1, "", 0xF001), kHex, 1, 1, 4), {"0001H 0002H 0003H 0004H ", "", "RAM", ""}},
      {"0x12345 in physical-segment memory",
       [](ScriptedWatchSources& s) { s.Put(WatchMemory::General, 0x12345, {0xA5}); },
       AsmItem("12345H", Result(1, 20, 1, "", 0x12345), kHex, 1, 0, 1), {"A5H", "", "RAM", ""}},
      {"0x12345 that cannot be read",
       [](ScriptedWatchSources& s) { s.failingSeeks.insert({WatchMemory::General, 0x12345}); },
       AsmItem("12345H", Result(1, 20, 1, "", 0x12345), kHex, 1, 0, 1), {"N/A (012345H)", "", "RAM", ""}},
      {"code bytes of a program symbol",
       [](ScriptedWatchSources& s) { s.Put(WatchMemory::Code, 0x0200, {0x12, 0x34}); },
       AsmItem("table", Result(2, 1, 0, "CODE", 0, 0x0200), kHex, 0, 0, 2), {"12H 34H ", "", "ROM", "00:0200H"}},
      {"a run that ends in unused memory",
       [](ScriptedWatchSources& s) { s.Put(WatchMemory::Data, 0xE000, {0x12}); },
       AsmItem("buf", Result(2, 2, 1, "DATA", 0, 0xE000), kHex, 1, 0, 3), {"12H ** ** ", "", "RAM", "00:E000H"}},
      {"a NUMBER symbol", NoScript, AsmItem("LIMIT", Result(2, 6, 1, "NUMBER", 0x40, 0x40), kHex, 1, 0, 1),
       {"40H", "", "", ""}},
      {"a BIT symbol", [](ScriptedWatchSources& s) { s.Put(WatchMemory::Data, 0xF020, {0x20, 0x00}); },
       AsmItem("flag", Result(2, 3, 1, "BIT", 0, 0xF020 * 8 + 5), kHex, 1, 0, 1), {"1 ", "", "RAM", "00:F020H.5"}, {},
       WATCH_BITS},
      // Device symbols.
      {"a write-only SFR", [](ScriptedWatchSources& s) { s.sfrAccess[0xF030] = 0x88; },
       AsmItem("WOR", Result(3, 2, 1, "DATA", 0, 0xF030), kDec, 1, 0, 1), {"Write Only", "", "", ""}},
      {"a read-only SFR",
       [](ScriptedWatchSources& s) {
         s.sfrAccess[0xF031] = 0x04;
         // The byte is put in SFR memory and not in data memory, so 21H appears only if the
         // builder reads the SFR kind.
         s.Put(WatchMemory::Sfr, 0xF031, {0x21});
       },
       AsmItem("PSWSF", Result(3, 2, 1, "DATA", 0, 0xF031), kHex, 1, 0, 1), {"21H", "", "", ""}},
      {"an SFR without access", [](ScriptedWatchSources& s) { s.sfrAccess[0xF032] = 0; },
       AsmItem("NOACC", Result(3, 2, 1, "DATA", 0, 0xF032), kHex, 1, 0, 1), {"-", "", "", ""}},
      {"a word SFR in binary",
       [](ScriptedWatchSources& s) {
         s.sfrAccess[0xF040] = 0x44;
         // Low byte first: 34 12 is the word 0x1234, in binary 0001-0010-0011-0100.
         s.Put(WatchMemory::Sfr, 0xF040, {0x34, 0x12});
       },
       AsmItem("TM0", Result(3, 2, 1, "DATA", 0, 0xF040), kBin, 1, 1, 1), {"0001-0010-0011-0100B", "", "", ""}},
      {"a word register of 3 bytes over a 2-byte SFR area",
       [](ScriptedWatchSources& s) {
         s.sfrAccess[0xF040] = 0x44;
         // The third byte exists in memory, so its absence from the text comes from the area's end
         // and not from a failed read.
         s.Put(WatchMemory::Sfr, 0xF040, {0x34, 0x12, 0x56});
         // The end address belongs to the area: 0xF040 to 0xF041 is two bytes, so three display
         // bytes shrink to "34H 12H ".
         s.areas.push_back({"TM0", 0xF040, 0xF041});
       },
       AsmItem("TM0", Result(3, 2, 1, "DATA", 0, 0xF040), kHex, 1, 1, 3), {"34H 12H ", "", "", ""}},
      {"an SFR bit",
       [](ScriptedWatchSources& s) {
         // A bit symbol's address counts bits: 0xF020 * 8 + 1 is bit 1 of byte 0xF020, and the
         // byte 0x02 below has just that bit set.
         s.bitSymbols["P0_1"] = 0xF020 * 8 + 1;
         s.Put(WatchMemory::Sfr, 0xF020, {0x02});
       },
       AsmItem("P0_1", Result(3, 3, 1, "BIT", 0, 0xF020 * 8 + 1), kHex, 1, 0, 1), {"1", "", "", ""}, {}, 0xFFFFFFFF},
      // Registers.
      {"R0 in hexadecimal", [](ScriptedWatchSources& s) { s.registers[20] = 0x5A; },
       AsmItem("R0", Register(20), kHex, 1, 0, 1), {"5AH", "", "", ""}},
      {"R0 in decimal", [](ScriptedWatchSources& s) { s.registers[20] = 0x5A; },
       AsmItem("R0", Register(20), kDec, 1, 0, 1), {"90", "", "", ""}},
      {"R0 in binary", [](ScriptedWatchSources& s) { s.registers[20] = 0x5A; },
       AsmItem("R0", Register(20), kBin, 1, 0, 1), {"0101-1010B", "", "", ""}},
      {"QR0 in hexadecimal", [](ScriptedWatchSources& s) { s.registers[48] = 0x0123456789ABCDEFull; },
       AsmItem("QR0", Register(48), kHex, 1, 0, 1), {"0123456789ABCDEFH", "", "", ""}},
      {"QR0 in decimal", [](ScriptedWatchSources& s) { s.registers[48] = 0xFFFFFFFFFFFFFFFFull; },
       AsmItem("QR0", Register(48), kDec, 1, 0, 1), {"18446744073709551615", "", "", ""}},
      {"CSR in four bits", [](ScriptedWatchSources& s) { s.registers[4] = 0x3; },
       AsmItem("CSR", Register(4), kHex, 1, 0, 1), {"3H", "", "", ""}},
      {"PSW with its flags",
       [](ScriptedWatchSources& s) {
         // 0xC5 is 1100-0101 in binary. From the top bit down that gives C 1, Z 1, S 0, OV 0, MIE
         // 0, HC 1 and ELEVEL 01, while the rows are expected from ELEVEL up to C.
         s.registers[7] = 0xC5;
         for (int n = 11; n <= 17; ++n) {
           static const char* const names[] = {"ELEVEL", "HC", "MIE", "OV", "S", "Z", "C"};
           // Makes each flag name evaluate to its register number, 11 for ELEVEL up to 17 for C.
           // No contents are scripted for these numbers; only register 7 has a value.
           s.results[names[n - 11]] = Register(n);
         }
       },
       AsmItem("PSW", Register(7), kHex, 1, 0, 1), {"C5H", "", "", ""},
       {{"ELEVEL", "1H", "", "ELEVEL"}, {"HC", "1H", "", "HC"}, {"MIE", "0H", "", "MIE"}, {"OV", "0H", "", "OV"},
        {"S", "0H", "", "S"}, {"Z", "1H", "", "Z"}, {"C", "1H", "", "C"}}},
      {"PSW with a flag the evaluator does not know",
       [](ScriptedWatchSources& s) {
         s.registers[7] = 0x80;
         // Only C evaluates. The other flags must get no row at all, unlike a union member that
         // fails, which keeps its row with an error text.
         s.results["C"] = Register(17);
       },
       AsmItem("PSW", Register(7), kHex, 1, 0, 1), {"80H", "", "", ""}, {{"C", "1H", "", "C"}}},
      {"[FP+d] with d -1",
       [](ScriptedWatchSources& s) {
         // The displacement 0x3F is -1 in six bits (63 - 64), so the address is 0xFFF0 - 1 =
         // 0xFFEF, the one byte scripted below.
         s.fp = 0xFFF0;
         s.Put(WatchMemory::Data, 0xFFEF, {0x77});
       },
       AsmItem("[FP-1]", Result(4, 17, 1, "", 0x3F), kHex, 1, 0, 1), {"77H", "", "RAM", "00:FFEFH"}},
      {"[EA] as a word",
       [](ScriptedWatchSources& s) {
         s.ea = 0xE000;
         // As a word the two bytes read low byte first, giving 1234H; the address shown is EA
         // itself.
         s.Put(WatchMemory::Data, 0xE000, {0x34, 0x12});
       },
       AsmItem("[EA]", Result(4, 19, 1, "", 0), kHex, 1, 1, 1), {"1234H", "", "RAM", "00:E000H"}},
      {"a register bit", NoScript, AsmItem("R0.1", Result(4, 16, 3, "", 1), kHex, 1, 0, 1), {"1", "", "", ""}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh sources and a fresh tree for each case, so no scripted result, failing read or row
    // carries over into the next one.
    ScriptedWatchSources sources;
    c.script(sources);
    CWatchRowTree tree;
    CWatchRowBuilder builder(sources, tree);
    CWatchRow* row = tree.InsertRow(c.item.m_strExpression);
    // A row that did not evaluate clears what it showed before.
    if (!c.item.m_bValid) row->texts = {c.item.m_strExpression, "old", "old", "old", "old"};
    // The row gets its own copy, and the build works on that copy because it may change the item's
    // radix; the check at the end of the loop reads the radix back from there.
    row->item = std::make_unique<CWatchItemNode>(c.item);
    builder.BuildItemRow(*row->item, row, FALSE, FALSE, 0);
    std::vector<std::string> texts;
    // Starts at the value column, since the expected texts leave out the expression.
    for (int col = WATCH_COL_VALUE; col < kWatchColumns; ++col) texts.push_back(row->texts[col].str());
    const std::vector<std::string>& expected = c.texts;
    EXPECT_EQ(texts, expected);
    // Ends the case early, so a radix expected together with unchecked children would not be
    // tested either.
    if (!c.childrenChecked) continue;
    // Has to stop the test on a mismatch, as the loop below uses one index for both lists.
    ASSERT_EQ(row->children.size(), c.children.size());
    for (std::size_t i = 0; i < c.children.size(); ++i) {
      const CWatchRow& child = *row->children[i];
      EXPECT_EQ(child.texts[WATCH_COL_EXPRESSION].str(), c.children[i].label);
      EXPECT_EQ(child.texts[WATCH_COL_VALUE].str(), c.children[i].value);
      EXPECT_EQ(child.texts[WATCH_COL_MEMORY].str(), c.children[i].memory);
      // The next line follows this pointer, so a child without an item must end the test.
      ASSERT_TRUE(child.item);
      EXPECT_EQ(child.item->m_strExpression.str(), c.children[i].expression);
    }
    if (c.radixAfter != kAnyRadix) {
      EXPECT_EQ(row->item->m_nRadix, c.radixAfter);
    }
  }
}

// Compares texts with each other and not with fixed strings: an oversized count must give the same
// text as the largest allowed one, and an oversized size the same as size 3.
TEST(WatchRowBuilder, AnItemFromAFileShowsWhatTheAddDialogCouldGive) {
  WithTexts env;
  // A watch item file may give any count; the rows show what the dialog's most shows.
  const struct {
    const char* name;
    watchResult result;
    DWORD size;
  } cases[] = {
      {"bits of a BIT symbol", Result(2, 3, 1, "BIT", 0, 0xE000 * 8), 0},
      {"words of data memory", Result(1, 20, 1, "", 0xE000), 1},
      {"words of a code-area SFR", Result(3, 1, 1, "CODE", 0, 0xF021), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> values;
    // The first round gives the reference text at the limit, the second asks for far more.
    for (DWORD units : {kMostDisplayBytes, DWORD{5000}}) {
      ScriptedWatchSources sources;
      // Both memories get the same non-zero bytes from the cases' start addresses. The bit
      // symbol's address 0xE000 * 8 counts bits and so also starts at byte 0xE000.
      for (DWORD i = 0; i < 1024; ++i) {
        sources.bytes[{WatchMemory::Data, 0xE000 + i}] = 0x5A;
        sources.bytes[{WatchMemory::Code, 0xF021 + i}] = 0x5A;
      }
      CWatchRowTree tree;
      CWatchRowBuilder builder(sources, tree);
      CWatchRow* row = tree.InsertRow("item");
      row->item = std::make_unique<CWatchItemNode>(AsmItem("item", c.result, kHex, 1, c.size, units));
      builder.BuildItemRow(*row->item, row, FALSE, FALSE, 0);
      values.push_back(row->texts[WATCH_COL_VALUE].str());
    }
    // A count that was not held to the limit would make the second text longer than the first.
    EXPECT_EQ(values[1], values[0]);
  }
  // Nor does a size past double-word bits run the unit size beyond what an int holds: it
  // shows bits, as byte bits do.
  std::vector<std::string> values;
  // Size 3 is the reference; 0x80000001 is above the largest 32-bit int, so arithmetic on it as an
  // int could not hold it.
  for (DWORD size : {DWORD{3}, DWORD{0x80000001}}) {
    ScriptedWatchSources sources;
    // The number is taken as a bit address here: bit 0xE000 lies in byte 0xE000 / 8 = 0x1C00, as
    // its lowest bit, which 0x01 sets.
    sources.Put(WatchMemory::Data, 0xE000 / 8, {0x01});
    CWatchRowTree tree;
    CWatchRowBuilder builder(sources, tree);
    CWatchRow* row = tree.InsertRow("0E000H");
    row->item = std::make_unique<CWatchItemNode>(AsmItem("0E000H", Result(1, 20, 1, "", 0xE000), kHex, 1, size, 1));
    builder.BuildItemRow(*row->item, row, FALSE, FALSE, 0);
    values.push_back(row->texts[WATCH_COL_VALUE].str());
  }
  EXPECT_EQ(values[1], values[0]);
}

TEST(WatchRowBuilder, RegisterNamesAndPairs) {
  // The numbers probe both ends of the ranges and the gaps between them. Names need not be unique:
  // 50 and 100 both give CR0. Some numbers have no name, such as 0, 19, 66 and 141.
  struct Case {
    DWORD number;
    const char* name;
  } names[] = {
      {0, "UNKNOWN"},  {1, "UNKNOWN"}, {2, "LR"},      {3, "ELR"},     {8, "EPSW"},    {11, "UNKNOWN"},
      {19, "UNKNOWN"}, {20, "R0"},     {35, "R15"},    {37, "ER2"},    {47, "XR12"},   {49, "QR8"},
      {50, "CR0"},     {65, "CR15"},   {66, "UNKNOWN"}, {100, "CR0"},  {115, "CR15"},  {123, "CER14"},
      {125, "CXR4"},   {129, "CQR8"},  {130, "ELR1"},  {135, "ECSR3"}, {138, "EPSW3"}, {139, "FP"},
      {140, "BP"},     {141, "UNKNOWN"},
  };
  for (const Case& c : names) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(GetRegisterName(c.number), c.name);
  }
  // A high byte of zero means a single register: 0x19 is 25, which is R5, as R0 is 20.
  EXPECT_EQ(GetRegisterPairName(0x0019), "R5");
  // The high byte is named first: 0x25 is 37, ER2, and 0x24 is 36, ER0.
  EXPECT_EQ(GetRegisterPairName(0x2524), "ER2:ER0");
  // Only the low 16 bits count; 0x1514 alone gives the same pair.
  EXPECT_EQ(GetRegisterPairName(0xFFFF1514), "R1:R0");
  EXPECT_EQ(GetRegisterPairName(0), "UNKNOWN");
}

TEST(WatchRowBuilder, ReadRegisterVariableByNumberAndExceptionLevel) {
  // The value each item starts with. A case that reads nothing must still hold it afterwards,
  // which tells "not read" from "read as 0".
  constexpr std::uint64_t kUntouched = 0xDEAD;
  struct Case {
    const char* name;
    // The level is what register 11 will hold; for ELR, ECSR and EPSW it selects which register is
    // really read.
    std::uint64_t number, level, value;
  } cases[] = {
      {"R0", 20, 0, 0x5A},
      {"the PC, named UNKNOWN", 1, 0, 0x1034E},
      {"EPSW at level 0", 8, 0, 0xFF},
      {"EPSW at level 1 is EPSW1", 8, 1, 0x44},
      {"ELR at level 0 is LR", 3, 0, 0x1234},
      {"ELR at level 2 is ELR2", 3, 2, 0x9ABC},
      {"ECSR at level 3 is ECSR3", 6, 3, 0x7},
      {"CR0 as 50 reads nothing", 50, 0, kUntouched},
      {"CR15 as 115 reads nothing", 115, 0, kUntouched},
      {"CQR0 reads nothing", 128, 0, kUntouched},
      {"141 reads nothing", 141, 0, kUntouched},
      {"a number above 32 bits reads nothing", 0x100000014ull, 0, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedWatchSources sources;
    // Register 11 supplies the level, so ELR (3) at level 2 reads 131 and gives 0x9ABC, while at
    // level 0 it reads LR (2). Register 8 is not in the list, yet EPSW at level 0 expects 0xFF.
    // Numbers 50, 115, 128 and 141 hold 1, so reading one by mistake would replace 0xDEAD.
    sources.registers = {{1, 0x1034E}, {2, 0x1234}, {11, c.level}, {20, 0x5A}, {131, 0x9ABC}, {135, 0x7}, {136, 0x44},
                         {50, 1}, {115, 1}, {128, 1}, {141, 1}};
    CWatchRowTree tree;
    CWatchRowBuilder builder(sources, tree);
    watchResult r = Register(0, kUntouched);
    // Set directly because Register takes an int. The number 0x100000014 has 0x14 = 20 in its low
    // 32 bits, so cutting it down would read R0 and give 0x5A.
    r.reg = c.number;
    CWatchItemNode item("r", &r, 1, 0, 1, 0, 0, EXP_MODE_ASM);
    // Called without a row, so the test sees the value itself and not its text.
    builder.ReadRegisterVariable(item);
    EXPECT_EQ(item.m_result.value, c.value);
  }
}

TEST(WatchRowBuilder, AddWatchItemCopyEvaluatesAfreshUpToTheRowLimit) {
  WithTexts env;
  CScriptedUiService& ui = env.f.ui;
  ScriptedWatchSources sources;
  // The sources know only this expression; "gone" is left out so that its evaluation fails.
  sources.results["result"] = Result(6, 22, 1, "int", 32, 0xE000);
  CWatchRowTree tree;
  CWatchRowBuilder builder(sources, tree);
  // The value 5 differs from the scripted 32, so the row's text tells whether the copy was
  // evaluated again or kept the old result.
  const watchResult stale = Result(6, 22, 1, "int", 5, 0xE000);
  CWatchRow* row = builder.AddWatchItemCopy(Item("result", stale, kDec));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->texts[WATCH_COL_VALUE], "32");
  // Only the result is renewed; display settings such as the radix come over from the copied item.
  EXPECT_EQ(row->item->m_nRadix, kDec);

  // Its result says 5, but the expression no longer evaluates. The row must still be added, marked
  // as not valid, with its display settings kept.
  CWatchItemNode gone = Item("gone", stale, kBin, 1, 1, 4, 1);
  row = builder.AddWatchItemCopy(gone);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->item->m_bValid, 0u);
  EXPECT_EQ(row->item->m_nDisplayBytes, 4u);
  EXPECT_EQ(row->item->m_result.value, 5u) << "the old result stays";
  EXPECT_EQ(row->texts[WATCH_COL_VALUE], "Cannot evaluate expression");

  while (tree.CountRoots() < 253) builder.AddWatchItemCopy(Item("result", stale));
  EXPECT_NE(builder.AddWatchItemCopy(Item("result", stale)), nullptr) << "the 254th row";
  // No message may appear up to and including the last row that fits.
  EXPECT_TRUE(ui.Boxes().empty());
  // The 255th row is refused: the caller gets null, the tree stays at 254 rows, and one message
  // box tells the user.
  EXPECT_EQ(builder.AddWatchItemCopy(Item("result", stale)), nullptr);
  EXPECT_EQ(tree.CountRoots(), 254);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes().back().text, "Too many watch item.");
}
