#include <gtest/gtest.h>

#include <initializer_list>

#include "Messages.h"
#include "SourceRun.h"

using kasmo::test::SourceRun;
using namespace kasmo;

namespace {

// The bytes pass 2 wrote, as words (low byte first in memory).
std::vector<std::uint16_t> writtenWords(SourceRun& run) {
  std::vector<std::uint8_t> bytes;
  for (const ContentRecord& r : run.a.content.finished) bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    words.push_back(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return words;
}

std::string hex(const std::vector<std::uint16_t>& words) {
  std::string out;
  char buf[8];
  for (std::uint16_t w : words) {
    std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", w);
    out += buf;
  }
  return out;
}

// Assembles one instruction at 1000H of a code segment on the large chip, which has a
// coprocessor, data memory at 8000H and SWI vectors at 0..7FH.
std::string assemble(const std::string& line, std::string& messages, std::vector<std::string> extra = {}) {
  std::vector<std::string> options{"/NPR", "/NO", "/F", "/ZE0"};
  options.insert(options.end(), extra.begin(), extra.end());
  SourceRun run("        TYPE (M620)\n        NOROMWIN\n        CSEG AT 1000H\nT:      " + line + "\n        END\n",
                options);
  messages = run.messages();
  return hex(writtenWords(run));
}

struct Case {
  const char* text;
  const char* words;
};

// Every form of the instruction set, one case a row.
const Case kEveryForm[] = {
    // load and store
    {"L R1, [ER2]", "9120"}, {"ST R1, [ER2]", "9121"}, {"L ER2, [ER4]", "9242"}, {"ST ER2, [ER4]", "9243"},
    {"L R1, 10H[ER2]", "9128 0010"}, {"ST R1, 10H[ER2]", "9129 0010"},
    {"L ER2, 10H[ER4]", "A248 0010"}, {"ST ER2, 10H[ER4]", "A249 0010"},
    {"L R1, 8000H", "9110 8000"}, {"ST R1, 8000H", "9111 8000"},
    {"L ER2, 8000H", "9212 8000"}, {"ST ER2, 8000H", "9213 8000"},
    {"L R1, [EA]", "9130"}, {"ST R1, [EA]", "9131"}, {"L ER2, [EA]", "9232"}, {"ST ER2, [EA]", "9233"},
    {"L XR4, [EA]", "9434"}, {"ST XR4, [EA]", "9435"}, {"L QR8, [EA]", "9836"}, {"ST QR8, [EA]", "9837"},
    {"L R1, [EA+]", "9150"}, {"ST R1, [EA+]", "9151"}, {"L ER2, [EA+]", "9252"}, {"ST ER2, [EA+]", "9253"},
    {"L XR4, [EA+]", "9454"}, {"ST XR4, [EA+]", "9455"}, {"L QR8, [EA+]", "9856"}, {"ST QR8, [EA+]", "9857"},
    {"L R1, 3[BP]", "D103"}, {"ST R1, 3[BP]", "D183"}, {"L ER2, 3[BP]", "B203"}, {"ST ER2, 3[BP]", "B283"},
    {"L R1, 3[FP]", "D143"}, {"ST R1, 3[FP]", "D1C3"}, {"L ER2, 3[FP]", "B243"}, {"ST ER2, 3[FP]", "B2C3"},
    // effective address
    {"LEA [ER2]", "F02A"}, {"LEA 10H[ER2]", "F02B 0010"}, {"LEA 10H[FP]", "F0EB 0010"},
    {"LEA 10H[BP]", "F0CB 0010"}, {"LEA 1234H", "F00C 1234"},
    // moves
    {"MOV R1, ECSR", "A107"}, {"MOV ECSR, R2", "A02F"}, {"MOV ER2, ELR", "A205"}, {"MOV ELR, ER4", "A40D"},
    {"MOV R1, PSW", "A103"}, {"MOV R1, EPSW", "A104"}, {"MOV R1, CR2", "A126"}, {"MOV PSW, R2", "A02B"},
    {"MOV EPSW, R2", "A02C"}, {"MOV CR1, R2", "A12E"}, {"MOV R1, R2", "8120"}, {"MOV R1, #5", "0105"},
    {"MOV PSW, #5", "E905"}, {"MOV SP, ER2", "A12A"}, {"MOV ER2, SP", "A21A"}, {"MOV ER2, ER4", "F245"},
    {"MOV ER2, #5", "E205"},
    {"MOV CR1, [EA]", "F10D"}, {"MOV CR1, [EA+]", "F11D"}, {"MOV CER2, [EA]", "F22D"}, {"MOV CER2, [EA+]", "F23D"},
    {"MOV CXR4, [EA]", "F44D"}, {"MOV CXR4, [EA+]", "F45D"}, {"MOV CQR8, [EA]", "F86D"}, {"MOV CQR8, [EA+]", "F87D"},
    {"MOV [EA], CR1", "F18D"}, {"MOV [EA+], CR1", "F19D"}, {"MOV [EA], CER2", "F2AD"}, {"MOV [EA+], CER2", "F2BD"},
    {"MOV [EA], CXR4", "F4CD"}, {"MOV [EA+], CXR4", "F4DD"}, {"MOV [EA], CQR8", "F8ED"}, {"MOV [EA+], CQR8", "F8FD"},
    // arithmetic and logic
    {"ADD R1, R2", "8121"}, {"AND R1, R2", "8122"}, {"OR R1, R2", "8123"}, {"XOR R1, R2", "8124"},
    {"CMPC R1, R2", "8125"}, {"ADDC R1, R2", "8126"}, {"CMP R1, R2", "8127"}, {"SUB R1, R2", "8128"},
    {"SUBC R1, R2", "8129"},
    {"ADD R1, #5", "1105"}, {"AND R1, #5", "2105"}, {"OR R1, #5", "3105"}, {"XOR R1, #5", "4105"},
    {"CMPC R1, #5", "5105"}, {"ADDC R1, #5", "6105"}, {"CMP R1, #5", "7105"},
    {"ADD ER2, ER4", "F246"}, {"CMP ER2, ER4", "F247"}, {"ADD ER2, #5", "E285"}, {"ADD SP, #5", "E105"},
    // shifts
    {"SLL R1, R2", "812A"}, {"SLLC R1, R2", "812B"}, {"SRL R1, R2", "812C"}, {"SRLC R1, R2", "812D"},
    {"SRA R1, R2", "812E"}, {"SLL R1, #3", "913A"}, {"SLLC R1, #3", "913B"}, {"SRL R1, #3", "913C"},
    {"SRLC R1, #3", "913D"}, {"SRA R1, #3", "913E"},
    // single register and extension
    {"NEG R1", "815F"}, {"DAA R1", "811F"}, {"DAS R1", "813F"}, {"CPL R3", "43FF"}, {"EXTBW ER2", "832F"},
    {"EXTBW ER14", "8FEF"}, {"EXTBW ER0", "810F"}, {"MUL ER2, R4", "F244"}, {"DIV ER2, R4", "F249"},
    {"INC [EA]", "FE2F"}, {"DEC [EA]", "FE3F"},
    // bit operations
    {"SB R1.3", "A130"}, {"TB R1.3", "A131"}, {"RB R1.3", "A132"},
    {"SB 8000H.3", "A0B0 8000"}, {"TB 8000H.3", "A0B1 8000"}, {"RB 8000H.3", "A0B2 8000"},
    // stack
    {"PUSH R1", "F14E"}, {"PUSH ER2", "F25E"}, {"PUSH XR4", "F46E"}, {"PUSH QR8", "F87E"},
    {"POP R1", "F10E"}, {"POP ER2", "F21E"}, {"POP XR4", "F42E"}, {"POP QR8", "F83E"},
    {"PUSH LR, EA", "F9CE"}, {"PUSH ELR, EPSW", "F6CE"}, {"POP PC, PSW", "F68E"}, {"POP EA, LR", "F98E"},
    // without operands
    {"EI", "ED08"}, {"DI", "EBF7"}, {"SC", "ED80"}, {"RC", "EB7F"}, {"CPLC", "FECF"}, {"ICESWI", "FEFF"},
    {"RTICE", "FE6F"}, {"RTICEPSW", "FE7F"}, {"RTI", "FE0F"}, {"RT", "FE1F"}, {"NOP", "FE8F"}, {"BRK", "FFFF"},
    {"EDSR", "FE9F"},
    // software interrupts and branches
    {"SWI #3", "E503"}, {"SWI 6", "E503"},
    {"B 2000H", "F000 2000"}, {"BL 2000H", "F001 2000"}, {"B ER2", "F022"}, {"BL ER2", "F023"},
    {"BGE T", "C0FF"}, {"BNC T", "C0FF"}, {"BLT T", "C1FF"}, {"BCY T", "C1FF"}, {"BGT T", "C2FF"},
    {"BLE T", "C3FF"}, {"BGES T", "C4FF"}, {"BLTS T", "C5FF"}, {"BGTS T", "C6FF"}, {"BLES T", "C7FF"},
    {"BNE T", "C8FF"}, {"BNZ T", "C8FF"}, {"BEQ T", "C9FF"}, {"BZ T", "C9FF"}, {"BNV T", "CAFF"},
    {"BOV T", "CBFF"}, {"BPS T", "CCFF"}, {"BNS T", "CDFF"}, {"BAL T", "CEFF"},
    {"BC GE, T", "C0FF"}, {"BC zf, T", "C9FF"}, {"BC AL, T", "CEFF"},
};

}  // namespace

TEST(Encoding, EveryFormGivesItsWords) {
  for (const Case& c : kEveryForm) {
    SCOPED_TRACE(c.text);
    std::string messages;
    EXPECT_EQ(assemble(c.text, messages), c.words);
    EXPECT_EQ(messages, "");
  }
}

TEST(Encoding, RangesPrefixesAndForbiddenForms) {
  struct Checked {
    const char* text;
    const char* words;
    const char* messages;
  } cases[] = {
      {"MOV ER0, #-64", "E040", ""},
      {"MOV ER0, #63", "E03F", ""},
      {"MOV ER0, #64", "E040", "E29@4"},
      {"ADD R1, #-255", "1101", ""},
      {"SUB R1, #1", "", "E00@4"},
      {"L R0, 31[FP]", "D05F", ""},
      {"L R0, 32[FP]", "90E8 0020", ""},
      {"L R0, -32[BP]", "D020", ""},
      {"L R0, 3:[ER2]", "E303 9020", ""},
      {"L R0, DSR:[ER2]", "FE9F 9020", ""},
      {"ST R1, R5:[EA+]", "905F 9151", ""},
      {"L R0, 2:1234H", "E302 9010 1234", ""},
      {"L R0, NEAR 2:1234H", "9010 1234", "E72@4"},
      {"PUSH EA, EA", "", "E00@4"},
      {"PUSH R0, R1", "", "E00@4"},
      {"L XR4, [ER2]", "", "E00@4"},
      {"BC Z, T", "", "E00@4"},
      {"ADD SP, #128", "E180", "E29@4"},
      {"MOV PSW, #-1", "E9FF", "E29@4"},
      {"SB R1.8", "A100", "E29@4"},
      {"B 2001H", "F000 2001", "W35@4"},
      {"SWI #64", "E540", "E29@4"},
      {"SWI 80H", "E500", "E29@4"},
      {"LEA 8000H", "F00C 8000", ""},
      {"B DSR:2000H", "F000 2000", "E00@4"},
      {"MOV R1, [EA]", "", "E00@4"},
      {"NOP R1", "", "E00@4"},
      {"L R1, [EA-]", "", "E00@4"},
      {"L R1, 10H[ER2],", "", "E00@4"},
  };
  for (const Checked& c : cases) {
    SCOPED_TRACE(c.text);
    std::string messages;
    EXPECT_EQ(assemble(c.text, messages), c.words);
    EXPECT_EQ(messages, c.messages);
  }
  std::string messages;
  // The emulator instructions need /F.
  SourceRun noF("        TYPE (M620)\n        CSEG\n        ICESWI\n        END\n");
  EXPECT_EQ(noF.messages(), "E56@3");
}

// The core has 64 software interrupts, whose vectors are the first 64 words of the
// device's SWI vector area: numbers and vector addresses name the same vectors, on a
// chip whose area starts at 80H and on one whose area is larger than 64 words.
TEST(Encoding, SwiNamesOneOfTheFirst64VectorsOfTheArea) {
  const std::string big = "#CORE \"Zq-J5/100\"\n#TARGET \"BIG\"\n#ROM 0, 0FFFFH\nCODE 0, 7FFFH\n"
                          "SWI_VECTOR 80H, 1FFH\n#RAM 0, 0FFFFH\nDATA 0E000H, 0EFFFH\nROMWINDOW 0, 0, 0\n"
                          "#INSTRUCTION\nSWI\n#ENDDCL\n";
  const struct {
    const char* chip;
    const char* text;
    const char* words;
    const char* messages;
  } cases[] = {
      {"M630", "SWI #5", "E505", ""},   {"M630", "SWI 8AH", "E505", ""},  {"M630", "SWI 0FEH", "E53F", ""},
      {"M630", "SWI #63", "E53F", ""},  {"M630", "SWI #64", "E540", "E29@4"}, {"M630", "SWI 7EH", "E53F", "E29@4"},
      {"BIG", "SWI 0FEH", "E53F", ""},  {"BIG", "SWI #63", "E53F", ""},   {"BIG", "SWI #64", "E540", "E29@4"},
      {"BIG", "SWI 100H", "E500", "E29@4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chip) + ": " + c.text);
    SourceRun run(std::string("        TYPE (") + c.chip + ")\n        NOROMWIN\n        CSEG AT 1000H\nT:      " +
                      c.text + "\n        END\n",
                  {"/NPR", "/NO"}, {{"BIG.dcl", big}});
    EXPECT_EQ(hex(writtenWords(run)), c.words);
    EXPECT_EQ(run.messages(), c.messages);
  }
}

TEST(Encoding, RelativeBranchRange) {
  struct Branch {
    const char* body;
    const char* messages;
  } cases[] = {
      {"        CSEG AT 1000H\nT:      DS 254\n        BZ T\n", ""},
      {"        CSEG AT 1000H\nT:      DS 256\n        BZ T\n", "E54@4"},
      {"        CSEG AT 1000H\n        BZ T\n        DS 254\nT:\n", ""},
      {"        CSEG AT 1000H\n        BZ T\n        DS 256\nT:\n", "E54@3"},
  };
  for (const Branch& c : cases) {
    SCOPED_TRACE(c.body);
    SourceRun run(std::string("        TYPE (M620)\n") + c.body + "        END\n", {"/NPR", "/NO", "/ZE0"});
    EXPECT_EQ(run.messages(), c.messages);
  }
}

TEST(Encoding, CombinationChecks) {
  const char* body = "        TYPE (M610)\n        ROMWINDOW 0, 7FFFH\n        CSEG AT 100H\n"
                     "        L R0, 100H\n        ADDC R1, R2\n        END\n";
  SourceRun extend(body, {"/NPR", "/NO", "/ZE2"});
  EXPECT_EQ(extend.messages(), "W46@5");
  EXPECT_EQ(hex(writtenWords(extend)), "9010 0100 FE8F 8126");
  SourceRun report(body, {"/NPR", "/NO", "/ZE1"});
  EXPECT_EQ(report.messages(), "E87@5");
  SourceRun off(body, {"/NPR", "/NO", "/ZE0"});
  EXPECT_EQ(off.messages(), "");
}
