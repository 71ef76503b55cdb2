// The instruction table against the words written out by hand for every form,
// the round trip through the decoder, and the decode index over all 65536 words.
#include "isa/J5Isa.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace j5isa {
namespace {

// Checks the table from several sides. Hand-written cases pin the words of each form, sample
// values run through encode and decode, and a sweep over all first words checks the index against
// encode. Further cases cover prefixes, truncated input and words without a row, and the last
// tests pin flags, fixups, condition codes and list bits. The tests share the static table from
// instructionEncoding, so row pointers can be kept and compared by address. Forms are looked up by
// the text that syntax returns, which makes that text part of what is tested.
struct EncodeCase {
  const char* syntax;
  std::vector<int32_t> values;
  std::vector<uint16_t> words;
};

// A new row needs at least one entry here, or the coverage check in the first test fails. The
// values follow the order of the row's fields, and the text must equal the output of syntax letter
// for letter. Some values lie outside their field on purpose to show how encode cuts them: -255 as
// an 8-bit immediate is stored as 01, and -0xFFFF as a displacement becomes 0001.
const EncodeCase kEncodeCases[] = {
    // Loads and stores: n = 3 (byte), 4 (pair), 8 (XR, QR); m = 4 or 6.
    {"L Rn, [EA]", {3}, {0x9330}},
    {"ST Rn, [EA]", {3}, {0x9331}},
    {"L Rn, [EA+]", {3}, {0x9350}},
    {"ST Rn, [EA+]", {3}, {0x9351}},
    {"L Rn, [ERm]", {3, 4}, {0x9340}},
    {"ST Rn, [ERm]", {3, 4}, {0x9341}},
    {"L Rn, expr[ERm]", {3, 4, 0x1234}, {0x9348, 0x1234}},
    {"L Rn, expr[ERm]", {0, 14, 32}, {0x90E8, 0x0020}},  // 32[FP], long form
    {"ST Rn, expr[ERm]", {3, 4, -2}, {0x9349, 0xFFFE}},
    {"L Rn, expr", {3, 0x1234}, {0x9310, 0x1234}},
    {"ST Rn, expr", {3, 0xFFFE}, {0x9311, 0xFFFE}},
    {"L Rn, expr[BP]", {0, -32}, {0xD020}},
    {"ST Rn, expr[BP]", {3, 5}, {0xD385}},
    {"L Rn, expr[FP]", {0, 31}, {0xD05F}},
    {"ST Rn, expr[FP]", {3, -1}, {0xD3FF}},
    {"L ERn, [EA]", {4}, {0x9432}},
    {"ST ERn, [EA]", {4}, {0x9433}},
    {"L ERn, [EA+]", {4}, {0x9452}},
    {"ST ERn, [EA+]", {4}, {0x9453}},
    {"L ERn, [ERm]", {4, 6}, {0x9462}},
    {"ST ERn, [ERm]", {4, 6}, {0x9463}},
    {"L ERn, expr[ERm]", {4, 6, 0x10}, {0xA468, 0x0010}},
    {"ST ERn, expr[ERm]", {4, 6, -0xFFFF}, {0xA469, 0x0001}},
    {"L ERn, expr", {4, 0x8000}, {0x9412, 0x8000}},
    {"ST ERn, expr", {4, 0x8000}, {0x9413, 0x8000}},
    {"L ERn, expr[BP]", {4, 1}, {0xB401}},
    {"ST ERn, expr[BP]", {4, 1}, {0xB481}},
    {"L ERn, expr[FP]", {4, 1}, {0xB441}},
    {"ST ERn, expr[FP]", {0, 1}, {0xB0C1}},
    {"L XRn, [EA]", {8}, {0x9834}},
    {"ST XRn, [EA]", {8}, {0x9835}},
    {"L XRn, [EA+]", {8}, {0x9854}},
    {"ST XRn, [EA+]", {8}, {0x9855}},
    {"L QRn, [EA]", {8}, {0x9836}},
    {"ST QRn, [EA]", {8}, {0x9837}},
    {"L QRn, [EA+]", {8}, {0x9856}},
    {"ST QRn, [EA+]", {8}, {0x9857}},
    // Load effective address.
    {"LEA [ERm]", {6}, {0xF06A}},
    {"LEA expr[ERm]", {6, 0x20}, {0xF06B, 0x0020}},
    {"LEA expr", {0x1234}, {0xF00C, 0x1234}},
    // Moves with registers and immediates.
    {"MOV Rn, ECSR", {5}, {0xA507}},
    {"MOV ECSR, Rm", {5}, {0xA05F}},
    {"MOV ERn, ELR", {6}, {0xA605}},
    {"MOV ELR, ERm", {4}, {0xA40D}},
    {"MOV Rn, PSW", {5}, {0xA503}},
    {"MOV Rn, EPSW", {5}, {0xA504}},
    {"MOV Rn, CRm", {5, 9}, {0xA596}},
    {"MOV PSW, Rm", {5}, {0xA05B}},
    {"MOV EPSW, Rm", {5}, {0xA05C}},
    {"MOV CRn, Rm", {9, 5}, {0xA95E}},
    {"MOV Rn, Rm", {1, 2}, {0x8120}},
    {"MOV Rn, #expr", {1, 0x23}, {0x0123}},
    {"MOV PSW, #expr", {0x80}, {0xE980}},
    {"MOV PSW, #expr", {-1}, {0xE9FF}},
    {"MOV SP, ERm", {14}, {0xA1EA}},
    {"MOV ERn, SP", {14}, {0xAE1A}},
    {"MOV ERn, ERm", {2, 8}, {0xF285}},
    {"MOV ERn, #expr", {0, -64}, {0xE040}},
    {"MOV ERn, #expr", {0, 63}, {0xE03F}},
    {"MOV ERn, #expr", {0, 64}, {0xE040}},  // cut to 7 bits after the range error
    // Coprocessor memory moves.
    {"MOV CRn, [EA]", {3}, {0xF30D}},
    {"MOV CRn, [EA+]", {3}, {0xF31D}},
    {"MOV CERn, [EA]", {4}, {0xF42D}},
    {"MOV CERn, [EA+]", {4}, {0xF43D}},
    {"MOV CXRn, [EA]", {8}, {0xF84D}},
    {"MOV CXRn, [EA+]", {8}, {0xF85D}},
    {"MOV CQRn, [EA]", {8}, {0xF86D}},
    {"MOV CQRn, [EA+]", {8}, {0xF87D}},
    {"MOV [EA], CRm", {3}, {0xF38D}},
    {"MOV [EA+], CRm", {3}, {0xF39D}},
    {"MOV [EA], CERm", {4}, {0xF4AD}},
    {"MOV [EA+], CERm", {4}, {0xF4BD}},
    {"MOV [EA], CXRm", {8}, {0xF8CD}},
    {"MOV [EA+], CXRm", {8}, {0xF8DD}},
    {"MOV [EA], CQRm", {8}, {0xF8ED}},
    {"MOV [EA+], CQRm", {8}, {0xF8FD}},
    // Arithmetic and logic.
    {"ADD Rn, Rm", {1, 2}, {0x8121}},
    {"AND Rn, Rm", {1, 2}, {0x8122}},
    {"OR Rn, Rm", {1, 2}, {0x8123}},
    {"XOR Rn, Rm", {1, 2}, {0x8124}},
    {"CMPC Rn, Rm", {1, 2}, {0x8125}},
    {"ADDC Rn, Rm", {1, 2}, {0x8126}},
    {"CMP Rn, Rm", {1, 2}, {0x8127}},
    {"SUB Rn, Rm", {1, 2}, {0x8128}},
    {"SUBC Rn, Rm", {1, 2}, {0x8129}},
    {"ADD Rn, #expr", {1, -255}, {0x1101}},
    {"AND Rn, #expr", {2, 0x0F}, {0x220F}},
    {"OR Rn, #expr", {3, 0x80}, {0x3380}},
    {"XOR Rn, #expr", {3, 0xFF}, {0x43FF}},
    {"CMPC Rn, #expr", {4, 1}, {0x5401}},
    {"ADDC Rn, #expr", {5, 2}, {0x6502}},
    {"CMP Rn, #expr", {6, 3}, {0x7603}},
    {"ADD ERn, ERm", {2, 4}, {0xF246}},
    {"CMP ERn, ERm", {2, 4}, {0xF247}},
    {"ADD ERn, #expr", {0, 63}, {0xE0BF}},
    {"ADD ERn, #expr", {2, -1}, {0xE2FF}},
    {"ADD SP, #expr", {-2}, {0xE1FE}},
    {"ADD SP, #expr", {128}, {0xE180}},
    // Shifts.
    {"SLL Rn, Rm", {1, 2}, {0x812A}},
    {"SLLC Rn, Rm", {1, 2}, {0x812B}},
    {"SRL Rn, Rm", {1, 2}, {0x812C}},
    {"SRLC Rn, Rm", {1, 2}, {0x812D}},
    {"SRA Rn, Rm", {1, 2}, {0x812E}},
    {"SLL Rn, #expr", {1, 7}, {0x917A}},
    {"SLLC Rn, #expr", {1, 3}, {0x913B}},
    {"SRL Rn, #expr", {2, 1}, {0x921C}},
    {"SRLC Rn, #expr", {2, 0}, {0x920D}},
    {"SRA Rn, #expr", {15, 5}, {0x9F5E}},
    // Single register, extension, multiply and divide, INC and DEC.
    {"NEG Rn", {3}, {0x835F}},
    {"DAA Rn", {3}, {0x831F}},
    {"DAS Rn", {3}, {0x833F}},
    {"CPL Rn", {3}, {0x43FF}},
    {"EXTBW ERn", {2}, {0x832F}},
    {"EXTBW ERn", {14}, {0x8FEF}},
    {"EXTBW ERn", {0}, {0x810F}},
    {"MUL ERn, Rm", {4, 3}, {0xF434}},
    {"DIV ERn, Rm", {4, 3}, {0xF439}},
    {"INC [EA]", {}, {0xFE2F}},
    {"DEC [EA]", {}, {0xFE3F}},
    // Bit operations: a bit address is byte address * 8 + bit.
    {"SB Rn.expr", {3, 5}, {0xA350}},
    {"TB Rn.expr", {3, 5}, {0xA351}},
    {"RB Rn.expr", {0, 3}, {0xA032}},
    {"SB expr", {0x1234 * 8 + 2}, {0xA0A0, 0x1234}},
    {"TB expr", {0x1234 * 8 + 7}, {0xA0F1, 0x1234}},
    {"RB expr", {0x1234 * 8 + 2}, {0xA0A2, 0x1234}},
    // Stack.
    {"PUSH Rn", {3}, {0xF34E}},
    {"PUSH ERn", {4}, {0xF45E}},
    {"PUSH XRn", {8}, {0xF86E}},
    {"PUSH QRn", {8}, {0xF87E}},
    {"POP Rn", {0}, {0xF00E}},
    {"POP ERn", {4}, {0xF41E}},
    {"POP XRn", {8}, {0xF82E}},
    {"POP QRn", {8}, {0xF83E}},
    {"PUSH register list", {0x8 | 0x1}, {0xF9CE}},  // LR, EA
    {"POP register list", {0x2 | 0x4}, {0xF68E}},   // PC, PSW
    // Without operands.
    {"EI", {}, {0xED08}},
    {"DI", {}, {0xEBF7}},
    {"SC", {}, {0xED80}},
    {"RC", {}, {0xEB7F}},
    {"CPLC", {}, {0xFECF}},
    {"ICESWI", {}, {0xFEFF}},
    {"RTICEPSW", {}, {0xFE7F}},
    {"RTI", {}, {0xFE0F}},
    {"RT", {}, {0xFE1F}},
    {"NOP", {}, {0xFE8F}},
    {"BRK", {}, {0xFFFF}},
    {"EDSR", {}, {0xFE9F}},
    {"RTICE", {}, {0xFE6F}},
    // Software interrupt: a number, or a vector index ANDed with 63.
    {"SWI #expr", {0x41}, {0xE541}},
    {"SWI expr", {0x3F}, {0xE53F}},
    {"SWI expr", {0x40}, {0xE500}},
    // Branches: far addresses are segment * 0x10000 + offset; relative ones are byte displacements.
    {"B expr", {0x11234}, {0xF100, 0x1234}},
    {"BL expr", {0xF0002}, {0xFF01, 0x0002}},
    {"B ERn", {4}, {0xF042}},
    {"BL ERn", {14}, {0xF0E3}},
    {"BGE expr", {-4}, {0xC0FE}},
    {"BNC expr", {-256}, {0xC080}},
    {"BLT expr", {254}, {0xC17F}},
    {"BCY expr", {0}, {0xC100}},
    {"BGT expr", {2}, {0xC201}},
    {"BLE expr", {4}, {0xC302}},
    {"BGES expr", {6}, {0xC403}},
    {"BLTS expr", {-2}, {0xC5FF}},
    {"BGTS expr", {8}, {0xC604}},
    {"BLES expr", {10}, {0xC705}},
    {"BNE expr", {-2}, {0xC8FF}},
    {"BNZ expr", {16}, {0xC808}},
    {"BEQ expr", {32}, {0xC910}},
    {"BZ expr", {2}, {0xC901}},
    {"BNV expr", {2}, {0xCA01}},
    {"BOV expr", {2}, {0xCB01}},
    {"BPS expr", {2}, {0xCC01}},
    {"BNS expr", {2}, {0xCD01}},
    {"BAL expr", {254}, {0xCE7F}},
    {"BC cond, expr", {0x9, 2}, {0xC901}},  // BC ZF, as BZ
};

std::string hexWords(const uint16_t* words, size_t count) {
  std::string text;
  // Room for a space, four hex digits and the terminating zero. A 16-bit word never needs more
  // than that.
  char buf[8];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(buf, sizeof buf, "%s%04X", i ? " " : "", words[i]);
    text += buf;
  }
  return text;
}

std::map<std::string, const Row*> rowsBySyntax() {
  std::map<std::string, const Row*> bySyntax;
  // Two rows with the same text would leave one entry, the later one. The uniqueness test relies
  // on this when it compares sizes.
  for (const Row& r : instructionEncoding().rows()) bySyntax[syntax(r)] = &r;
  return bySyntax;
}

TEST(InstructionEncodingTest, EveryFormEncodesToItsWords) {
  const auto bySyntax = rowsBySyntax();
  std::set<const Row*> covered;
  for (const EncodeCase& c : kEncodeCases) {
    SCOPED_TRACE(c.syntax);
    auto it = bySyntax.find(c.syntax);
    // Stops the test here, because the iterator is dereferenced next.
    ASSERT_NE(it, bySyntax.end()) << "no such form";
    const Row& row = *it->second;
    // encode would quietly accept extra values, so the number is compared first.
    ASSERT_EQ(c.values.size(), row.fieldCount);
    // Rows are recorded by address, so several cases for one form count once.
    covered.insert(&row);
    const EncodedWords got = encode(row, c.values);
    // Comparing as text also catches a wrong word count and prints both sides in hex when they
    // differ.
    EXPECT_EQ(hexWords(got.word.data(), got.count), hexWords(c.words.data(), c.words.size()));
  }
  // Reports the rows that no case has touched.
  for (const Row& r : instructionEncoding().rows())
    EXPECT_TRUE(covered.count(&r)) << "no case for " << syntax(r);
}

TEST(InstructionEncodingTest, FormsAreUniqueAndFindable) {
  const auto& enc = instructionEncoding();
  // The map drops duplicates, so equal sizes mean that no two rows print alike.
  EXPECT_EQ(rowsBySyntax().size(), enc.rows().size());
  for (const Row& r : enc.rows()) {
    SCOPED_TRACE(syntax(r));
    // Compares addresses, not contents: find returns the first match, so an earlier row with the
    // same mnemonic and forms would show up here.
    EXPECT_EQ(enc.find(r.mnemonic, {r.operands.data(), r.operandCount}), &r);
    // A field must refer to an operand that the row has.
    for (const Field& f : r.fieldList()) EXPECT_LT(f.operand, std::max<int>(r.operandCount, 1));
    if (r.memOperand != kNone) {
      // A row that names a memory operand must also say how it is accessed.
      EXPECT_NE(r.access, 0);
    }
  }
}

// Each sample must be accepted by fieldAccepts and fit its field, or the round trip could not
// return it unchanged. Signed kinds get negative numbers to exercise sign extension. Far, Dbit and
// Rel8 get values that need the shifted pieces: -130 is stored as BF and read back as 0x17E, which
// extends to -130.
int32_t sampleValue(FieldKind kind) {
  switch (kind) {
    case FieldKind::R: return 13;
    case FieldKind::ER: return 10;
    case FieldKind::XR: return 12;
    case FieldKind::QR: return 8;
    case FieldKind::CR: return 7;
    case FieldKind::CER: return 6;
    case FieldKind::CXR: return 4;
    case FieldKind::CQR: return 8;
    case FieldKind::BitNo: return 6;
    case FieldKind::Width: return 5;
    case FieldKind::Imm8: return 0xA5;
    case FieldKind::SImm8: return -100;
    case FieldKind::UImm8: return 200;
    case FieldKind::SImm7: return -50;
    case FieldKind::Disp6: return -17;
    case FieldKind::Disp16: return -12345;
    case FieldKind::Dadr: return 0xBEEF;
    case FieldKind::Dbit: return 0xBEEF * 8 + 5;
    case FieldKind::Far: return 0x7ABCD;
    case FieldKind::Rel8: return -130;
    case FieldKind::SwiNumber: return 0x2B;
    case FieldKind::SwiIndex: return 42;
    case FieldKind::Cond: return 0xB;
    case FieldKind::PushList: return 0xA;
    case FieldKind::PopList: return 0x5;
  }
  return 0;
}

// Encodes the row with sample values, with and without a prefix, and decodes it back.
TEST(InstructionEncodingTest, EveryFormRoundTripsThroughTheDecoder) {
  const auto& enc = instructionEncoding();
  for (const Row& r : enc.rows()) {
    SCOPED_TRACE(syntax(r));
    std::vector<int32_t> values;
    // One value per field in field order, as encode expects.
    for (const Field& f : r.fieldList()) values.push_back(sampleValue(f.kind));
    const EncodedWords w = encode(r, values);
    const Decoded d = enc.decode({w.word.data(), w.count});
    // The statements below dereference d.row, so anything but Ok must end the test.
    ASSERT_EQ(d.status, DecodeStatus::Ok);
    EXPECT_EQ(d.words, r.words);
    if (r.has(kFlagAlias)) {
      // An alias decodes as the canonical form of the same words.
      EXPECT_FALSE(d.row->has(kFlagAlias));
      // The values of the two forms need not correspond. CPL of register 13 encodes as 4DFF and
      // comes back as XOR with the values 13 and 0xFF, so the words are compared instead.
      const EncodedWords again = encode(*d.row, {d.values.data(), d.row->fieldCount});
      EXPECT_EQ(hexWords(again.word.data(), again.count), hexWords(w.word.data(), w.count));
      continue;
    }
    ASSERT_EQ(syntax(*d.row), syntax(r));
    // Compares the used entries only, since the decoded array has a fixed size.
    EXPECT_EQ(std::vector<int32_t>(d.values.begin(), d.values.begin() + r.fieldCount), values);
    // The rest adds a prefix, which decode joins only to rows with a memory operand.
    if (r.memOperand == kNone) continue;
    // For a one-word row the third entry is not passed on, because the span below ends after count
    // + 1 words.
    const uint16_t prefixed[] = {prefixWord(PrefixKind::Reg, 5), w.word[0], w.word[1]};
    const Decoded p = enc.decode({prefixed, static_cast<size_t>(w.count + 1)});
    ASSERT_NE(p.row, nullptr);
    EXPECT_EQ(syntax(*p.row), syntax(r));
    EXPECT_EQ(p.prefix, PrefixKind::Reg);
    EXPECT_EQ(p.prefixValue, 5);
    // The reported length includes the prefix.
    EXPECT_EQ(p.words, r.words + 1);
  }
}

// Every first word has at most one row, and its decoded fields encode back to it.
TEST(InstructionEncodingTest, EveryWordDecodesToAtMostOneRow) {
  const auto& enc = instructionEncoding();
  std::string report;
  // Lists at most eight conflicts to keep the message short. The full number is printed with it.
  for (size_t i = 0; i < enc.conflicts().size() && i < 8; ++i) {
    const Conflict& c = enc.conflicts()[i];
    report += hexWords(&c.word, 1) + " is both " + syntax(*c.first) + " and " + syntax(*c.second) + "\n";
  }
  EXPECT_TRUE(enc.conflicts().empty()) << enc.conflicts().size() << " words claimed twice:\n" << report;
  int instructions = 0;
  // The counter is wider than 16 bits, so the loop can end after FFFF instead of wrapping to 0.
  for (uint32_t w = 0; w <= 0xFFFF; ++w) {
    // The second word keeps two-word rows from being truncated. As an instruction, 0 is MOV Rn,
    // #expr without a memory operand, so a prefix word in front of it is not joined to it and FE9F
    // still decodes as EDSR.
    const uint16_t words[] = {static_cast<uint16_t>(w), 0};
    const Row* row = enc.rowOfWord(words[0]);
    if (!row) continue;
    ++instructions;
    const Decoded d = enc.decode(words);
    ASSERT_EQ(d.row, row) << hexWords(words, 1);
    // Only the first word is compared. A row that claims a word its fields cannot reproduce would
    // fail here.
    EXPECT_EQ(encode(*row, {d.values.data(), row->fieldCount}).word[0], w) << syntax(*row);
    // Holds for sign-extended values as well, because the signed kinds accept any number.
    for (int i = 0; i < row->fieldCount; ++i) EXPECT_TRUE(fieldAccepts(row->fields[i].kind, d.values[i]));
  }
  // Words without a row are skipped above, so an empty or nearly empty index would pass the loop.
  // This lower limit rules that out.
  EXPECT_GT(instructions, 30000);
}

struct DecodeCase {
  std::vector<uint16_t> words;
  DecodeStatus status;
  const char* syntax;  // nullptr: no row
  // The kind is checked but the prefix value is not. The round-trip and prefix-word tests cover
  // that.
  PrefixKind prefix;
  std::vector<int32_t> values;
  // Words used, prefix included. For a truncated instruction it is the number needed: 9012 alone
  // expects 2.
  int used;
};

TEST(InstructionEncodingTest, DecodesWordsWithPrefixesAndReportsTheRest) {
  using S = DecodeStatus;
  using P = PrefixKind;
  // In 905F 9151 the first word is a register prefix and the second ST with register 1, so two
  // words are used. With 901F FE8F the prefix stands before NOP, which has no memory operand, so
  // one word is reported as a lone prefix and NOP is left for the next call.
  const DecodeCase cases[] = {
      {{0x9012, 0x1234}, S::Ok, "L ERn, expr", P::None, {0, 0x1234}, 2},
      {{0xE301, 0x9012, 0x1234}, S::Ok, "L ERn, expr", P::Segment, {0, 0x1234}, 3},
      {{0xE303, 0x9020}, S::Ok, "L Rn, [ERm]", P::Segment, {0, 2}, 2},
      {{0xFE9F, 0x9020}, S::Ok, "L Rn, [ERm]", P::Dsr, {0, 2}, 2},
      {{0x905F, 0x9151}, S::Ok, "ST Rn, [EA+]", P::Reg, {1}, 2},
      {{0xFE9F, 0xFE2F}, S::Ok, "INC [EA]", P::Dsr, {}, 2},
      {{0xFE9F, 0xFE8F}, S::Ok, "EDSR", P::None, {}, 1},  // NOP takes no prefix
      {{0x901F, 0xFE8F}, S::LonePrefix, nullptr, P::Reg, {}, 1},
      {{0xE3FF}, S::LonePrefix, nullptr, P::Segment, {}, 1},
      {{0xD020}, S::Ok, "L Rn, expr[BP]", P::None, {0, -32}, 1},
      {{0xE1FE}, S::Ok, "ADD SP, #expr", P::None, {-2}, 1},
      {{0x43FF}, S::Ok, "XOR Rn, #expr", P::None, {3, 0xFF}, 1},
      {{0xF100, 0x1234}, S::Ok, "B expr", P::None, {0x11234}, 2},
      {{0xA0A2, 0x1234}, S::Ok, "RB expr", P::None, {0x1234 * 8 + 2}, 2},
      {{0xC0FE}, S::Ok, "BGE expr", P::None, {-4}, 1},
      {{0xE53F}, S::Ok, "SWI #expr", P::None, {0x3F}, 1},
      {{0xFE7F}, S::Ok, "RTICEPSW", P::None, {}, 1},
      {{0xFEFF}, S::Ok, "ICESWI", P::None, {}, 1},
      {{0xFE0F}, S::Ok, "RTI", P::None, {}, 1},
      {{0xFE1F}, S::Ok, "RT", P::None, {}, 1},
      {{0xFECF}, S::Ok, "CPLC", P::None, {}, 1},
      {{0x9012}, S::Truncated, "L ERn, expr", P::None, {}, 2},
      {{0xE701}, S::NotInstruction, nullptr, P::None, {}, 1},
      {{0xCF00}, S::NotInstruction, nullptr, P::None, {}, 1},
      {{0x837F}, S::NotInstruction, nullptr, P::None, {}, 1},
      {{0xFF4F}, S::NotInstruction, nullptr, P::None, {}, 1},  // BRK is FFFF alone
      {{0x9170}, S::NotInstruction, nullptr, P::None, {}, 1},  // m AND 7 = 7
      {{0x9014}, S::NotInstruction, nullptr, P::None, {}, 1},  // XR only with [EA], [EA+]
      {{0xA11A}, S::NotInstruction, nullptr, P::None, {}, 1},
      {{0xF08E}, S::NotInstruction, nullptr, P::None, {}, 1},  // empty POP list
      {{0xF008}, S::NotInstruction, nullptr, P::None, {}, 1},
  };
  const auto& enc = instructionEncoding();
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(hexWords(c.words.data(), c.words.size()));
    const Decoded d = enc.decode(c.words);
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(d.words, c.used);
    EXPECT_EQ(d.prefix, c.prefix);
    // Lone prefixes and unknown words end here, as there is no row to compare.
    if (!c.syntax) {
      EXPECT_EQ(d.row, nullptr);
      continue;
    }
    ASSERT_NE(d.row, nullptr);
    EXPECT_EQ(syntax(*d.row), c.syntax);
    // A truncated instruction has its row but no values, so they are compared for complete ones
    // only.
    if (c.status == S::Ok) {
      EXPECT_EQ(std::vector<int32_t>(d.values.begin(), d.values.begin() + d.row->fieldCount), c.values);
    }
  }
}

TEST(InstructionEncodingTest, FormFactsForTheTools) {
  const auto& enc = instructionEncoding();
  // Finds a row by its text. An unknown text records a failure and returns the first row, so the
  // callers can dereference the result and the remaining checks still run.
  auto row = [&](const char* text) {
    for (const Row& r : enc.rows())
      if (syntax(r) == text) return &r;
    ADD_FAILURE() << text;
    return &enc.rows()[0];
  };
  for (const char* t : {"ICESWI", "RTICE", "RTICEPSW"}) EXPECT_TRUE(row(t)->has(kFlagEmulatorOnly)) << t;
  for (const char* t : {"ADDC Rn, #expr", "SUBC Rn, Rm", "CMPC Rn, Rm", "DAA Rn", "DAS Rn", "EI", "DI", "SC", "RC",
                        "CPLC"})
    EXPECT_TRUE(row(t)->has(kFlagZeCheck)) << t;
  // The absent flags are tested as well, so setting a flag on a whole family by mistake would be
  // noticed.
  EXPECT_FALSE(row("ADD Rn, Rm")->has(kFlagZeCheck));
  EXPECT_TRUE(row("L Rn, [EA+]")->has(kFlagZeCheckEaPlus));
  // The check belongs to the byte form alone. The pair form with [EA+] goes without it.
  EXPECT_FALSE(row("L ERn, [EA+]")->has(kFlagZeCheckEaPlus));
  EXPECT_TRUE(row("ST QRn, [EA+]")->has(kFlagEaPlusClass));
  for (const char* t : {"LEA expr", "TB expr", "TB Rn.expr", "MOV [EA+], CQRm"})
    EXPECT_TRUE(row(t)->has(kFlagClearsClass)) << t;
  EXPECT_TRUE(row("MOV Rn, CRm")->has(kFlagCoprocessor));
  EXPECT_TRUE(row("MOV CXRn, [EA]")->has(kFlagCoprocessor));
  // The access bits are 1 for writing a byte, 2 for reading a byte, 4 for writing a word and 8 for
  // reading a word. INC reads and writes a byte, so 2 + 1 = 3.
  EXPECT_EQ(row("INC [EA]")->access, 3);
  EXPECT_EQ(row("SB expr")->access, 3);
  // TB only reads its bit, while SB and RB also write the byte back.
  EXPECT_EQ(row("TB expr")->access, 2);
  EXPECT_EQ(row("L Rn, expr")->access, 2);
  EXPECT_EQ(row("L QRn, [EA]")->access, 8);
  EXPECT_EQ(row("ST Rn, expr[FP]")->access, 1);
  EXPECT_EQ(row("ST ERn, [ERm]")->access, 4);
  // LEA computes an address without accessing memory, so it has no memory operand.
  EXPECT_EQ(row("LEA expr")->memOperand, kNone);
  // Field 0 is the register here, so the address is field 1.
  EXPECT_EQ(row("L Rn, expr")->fields[1].fixup, FixupType::DirectData);
  EXPECT_EQ(row("L Rn, expr")->fields[1].fixupWithDsr, FixupType::DsrData);
  // LEA uses the DSR fixup without any prefix, unlike the loads above.
  EXPECT_EQ(row("LEA expr")->fields[0].fixup, FixupType::DsrData);
  EXPECT_EQ(row("SB expr")->fields[0].fixupWithDsr, FixupType::DsrBit);
  EXPECT_EQ(row("L Rn, expr[FP]")->fields[1].fixup, FixupType::Disp6);
  EXPECT_EQ(row("SWI expr")->fields[0].fixup, FixupType::SwiVector);
  EXPECT_EQ(row("BC cond, expr")->fields[1].fixup, FixupType::Relative);
}

TEST(InstructionEncodingTest, ConditionListAndPrefixWords) {
  std::map<std::string_view, uint8_t> codes;
  // The spelling is the key, so a word listed twice would reduce the size checked next.
  for (const Condition& c : conditionWords()) codes[c.word] = c.code;
  EXPECT_EQ(codes.size(), 19u);
  EXPECT_EQ(codes["ZF"], 0x9);
  // Uses count because indexing with a missing word would insert it with code 0, which is also the
  // code of GE.
  EXPECT_EQ(codes.count("Z"), 0u);
  // NC, CY, ZF and NZ are left out, as they share their codes with GE, LT, EQ and NE.
  const std::pair<const char*, const char*> inverse[] = {{"GT", "LE"}, {"GE", "LT"}, {"EQ", "NE"}, {"GTS", "LES"},
                                                         {"GES", "LTS"}, {"PS", "NS"}, {"OV", "NV"}};
  // Both directions are checked. The two codes of a pair differ in the lowest bit, so GT with 2
  // gives LE with 3 and back.
  for (const auto& [a, b] : inverse) {
    EXPECT_EQ(inverseCondition(codes[a]), codes[b]) << a;
    EXPECT_EQ(inverseCondition(codes[b]), codes[a]) << b;
  }
  // Code E would pair with F, which is no condition, so there is no inverse.
  EXPECT_EQ(inverseCondition(codes["AL"]), kNone);
  using F = OperandForm;
  const auto push = FieldKind::PushList, pop = FieldKind::PopList;
  EXPECT_EQ(registerListBit(push, F::LR) | registerListBit(push, F::EA), 0x9);  // PUSH LR, EA is F9CE
  EXPECT_EQ(registerListBit(pop, F::PC) | registerListBit(pop, F::PSW), 0x6);   // POP PC, PSW is F68E
  // Two registers of a push list: 2 for ELR and 4 for EPSW make 6, the same bits as PC and PSW in
  // a pop list.
  EXPECT_EQ(registerListBit(push, F::ELR) | registerListBit(push, F::EPSW), 0x6);
  // A register that cannot be in the list gives 0, so a caller can tell it from a valid one.
  EXPECT_EQ(registerListBit(push, F::PC), 0);
  EXPECT_EQ(registerListBit(pop, F::ELR), 0);
  EXPECT_EQ(registerListBit(pop, F::SP), 0);
  EXPECT_EQ(prefixWord(PrefixKind::Dsr, 0), 0xFE9F);
  // The register number goes to bits 4 to 7: 900F with 5 is 905F.
  EXPECT_EQ(prefixWord(PrefixKind::Reg, 5), 0x905F);
  EXPECT_EQ(prefixWord(PrefixKind::Segment, 3), 0xE303);
  uint8_t v = 0;
  EXPECT_EQ(prefixOf(0x90AF, &v), PrefixKind::Reg);
  EXPECT_EQ(v, 0xA);
  EXPECT_EQ(prefixOf(0xE3C4, &v), PrefixKind::Segment);
  EXPECT_EQ(v, 0xC4);
  // 9030 is L Rn, [EA] for register 0. It shares its first digits with the register prefix, but
  // its last digit is not F.
  EXPECT_EQ(prefixOf(0x9030, &v), PrefixKind::None);
}

}  // namespace
}  // namespace j5isa
