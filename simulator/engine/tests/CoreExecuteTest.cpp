// Every instruction form, assembled by Kasmo at 1000H and run for one instruction on a J5
// and a W27 core: the registers and memory it changes, the flags, the cycles it takes on
// each family. Registers a case does not name must keep their values, and PC must end
// after the instruction unless the case names it.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>

#include "CoreBench.h"

namespace {

struct Case {
  const char* source;  // one or more lines, "\n" between them
  const char* before;
  const char* after;
  uint8_t j5, w27;  // machine cycles of the last instruction (a prefix adds its own)
};

// The flags: C 0x80, Z 0x40, S 0x20, OV 0x10, MIE 0x08, HC 0x04, ELEVEL 0x03.
const Case kForms[] = {
    // ALU with an immediate: MOV sets Z and S only; ADD and CMP set all five.
    {"MOV R1, #23H", "PSW=0x80", "R1=0x23 PSW=0x80", 1, 1},
    {"MOV R1, #0", "R1=5 PSW=0x20", "R1=0 PSW=0x40", 1, 1},
    {"ADD R2, #80H", "R2=0x80", "R2=0 PSW=0xD0", 1, 1},
    {"ADD R2, #0FH", "R2=1", "R2=0x10 PSW=0x04", 1, 1},
    {"AND R3, #0FH", "R3=0xF0 PSW=0x80", "R3=0 PSW=0xC0", 1, 1},
    {"OR R3, #80H", "R3=1", "R3=0x81 PSW=0x20", 1, 1},
    {"XOR R3, #0FFH", "R3=0x0F", "R3=0xF0 PSW=0x20", 1, 1},
    {"CMP R4, #5", "R4=3", "R4=3 PSW=0xA4", 1, 1},
    {"CMPC R4, #3", "R4=4 PSW=0xC0", "R4=4 PSW=0x40", 1, 1},
    {"ADDC R5, #1", "R5=0xFF PSW=0x80", "R5=1 PSW=0x84", 1, 1},
    {"ADDC R5, #0", "R5=0 PSW=0x00", "R5=0 PSW=0x00", 1, 1},  // Z only where it stood
    // every arithmetic flag cleared, MIE and ELEVEL kept
    {"ADD R2, #1", "R2=1 PSW=0xFF", "R2=2 PSW=0x0B", 1, 1},
    {"CMP R4, #1", "R4=2 PSW=0xF4", "R4=2 PSW=0", 1, 1},
    {"AND R3, #0FFH", "R3=1 PSW=0xFF", "R3=1 PSW=0x9F", 1, 1},
    // ALU register to register
    {"ADD R1, R2", "R1=0x80 R2=0x80", "R1=0 PSW=0xD0", 1, 1},
    {"SUB R1, R2", "R1=0x10 R2=1", "R1=0x0F PSW=0x04", 1, 1},
    {"SUBC R1, R2", "R1=0 R2=0 PSW=0x80", "R1=0xFF PSW=0xA4", 1, 1},
    {"MOV R1, R2", "R2=0x80", "R1=0x80 PSW=0x20", 1, 1},
    {"AND R1, R2", "R1=0xFF R2=0x81", "R1=0x81 PSW=0x20", 1, 1},
    {"OR R1, R2", "PSW=0x20", "PSW=0x40", 1, 1},
    {"XOR R6, R7", "R6=0x55 R7=0x55", "R6=0 PSW=0x40", 1, 1},
    {"CMP R1, R2", "R1=7 R2=7", "PSW=0x40", 1, 1},
    {"CMPC R1, R2", "R1=5 R2=5", "PSW=0", 1, 1},
    {"ADDC R1, R2", "R1=0x7F PSW=0x80", "R1=0x80 PSW=0x34", 1, 1},
    {"ADDC R1, R2", "R1=0xFF PSW=0xC0", "R1=0 PSW=0xC4", 1, 1},
    {"SUB R1, R2", "R1=0x80 R2=1", "R1=0x7F PSW=0x14", 1, 1},
    {"SUBC R1, R2", "R1=1 PSW=0xC0", "R1=0 PSW=0x40", 1, 1},
    {"SUBC R1, R2", "R1=1 PSW=0x80", "R1=0 PSW=0", 1, 1},
    // word ALU on register pairs
    {"ADD ER0, ER2", "ER0=0x8000 ER2=0x8000", "ER0=0 PSW=0xD0", 2, 1},
    {"ADD ER0, ER2", "ER0=0x0FFF ER2=1", "ER0=0x1000 PSW=0x04", 2, 1},
    {"ADD ER0, ER2", "ER0=0x7FFF ER2=1", "ER0=0x8000 PSW=0x34", 2, 1},
    {"ADD ER0, ER2", "ER0=1 ER2=1 PSW=0xFF", "ER0=2 PSW=0x0B", 2, 1},
    {"ADD ER14, ER14", "ER14=0x8800", "ER14=0x1000 PSW=0x94", 2, 1},
    {"CMP ER0, ER2", "ER0=1 ER2=2", "PSW=0xA4", 2, 1},
    {"CMP ER0, ER2", "ER0=0x8000 ER2=1", "PSW=0x14", 2, 1},
    {"CMP ER0, ER2", "ER0=0x1234 ER2=0x1234 PSW=0xBC", "PSW=0x48", 2, 1},
    {"MOV ER0, ER2", "ER2=0x8000", "ER0=0x8000 PSW=0x20", 2, 1},
    {"MOV ER4, #-1", "", "ER4=0xFFFF PSW=0x20", 2, 1},
    {"ADD ER4, #1", "ER4=0xFFFF", "ER4=0 PSW=0xC4", 2, 1},
    {"ADD ER4, #-1", "ER4=0", "ER4=0xFFFF PSW=0x20", 2, 1},
    {"ADD ER4, #-1", "ER4=0x8000 PSW=0x40", "ER4=0x7FFF PSW=0x90", 2, 1},
    {"MOV ER4, #0", "ER4=5 PSW=0xBF", "ER4=0 PSW=0xDF", 2, 1},
    {"ADD SP, #-4", "", "SP=0x8EFC", 2, 1},
    // shifts: C gets the last bit out, nothing else changes
    {"SLL R1, #1", "R1=0x81", "R1=0x02 PSW=0x80", 1, 1},
    {"SLL R1, R2", "R1=0x81 R2=9", "R1=0x02 PSW=0x80", 1, 1},
    {"SLLC R3, #4", "R3=0x12 R2=0xAB", "R3=0x2A PSW=0x80", 1, 1},
    {"SLLC R3, R4", "R3=0x12 R2=0xAB R4=4", "R3=0x2A PSW=0x80", 1, 1},
    {"SRL R1, #1", "R1=0x81", "R1=0x40 PSW=0x80", 1, 1},
    {"SRL R1, R3", "R1=0x81 R3=2", "R1=0x20 PSW=0", 1, 1},
    {"SRLC R1, #4", "R1=0x12 R2=0xAB PSW=0x80", "R1=0xB1 PSW=0", 1, 1},
    {"SRLC R1, R3", "R1=0x12 R2=0xAB R3=4", "R1=0xB1 PSW=0", 1, 1},
    {"SRA R1, #1", "R1=0x81", "R1=0xC0 PSW=0x80", 1, 1},
    {"SRA R1, R2", "R1=0x81 R2=8 PSW=0x40", "R1=0x81 PSW=0x40", 1, 1},
    // single register
    {"NEG R1", "R1=0x80", "R1=0x80 PSW=0xB0", 1, 1},
    {"NEG R1", "R1=0", "R1=0 PSW=0x40", 1, 1},
    {"NEG R1", "R1=1", "R1=0xFF PSW=0xA4", 1, 1},
    {"DAA R1", "R1=0x0F", "R1=0x15 PSW=0x04", 1, 1},
    {"DAA R1", "R1=0x9A", "R1=0x00 PSW=0xC4", 1, 1},
    {"DAS R1", "R1=0x0F", "R1=0x09 PSW=0", 1, 1},
    {"DAS R1", "R1=0x00 PSW=0x84", "R1=0x9A PSW=0xA4", 1, 1},
    {"EXTBW ER2", "R2=0x80 R3=0x12", "R3=0xFF PSW=0x20", 1, 1},
    {"EXTBW ER2", "R2=0x00 R3=0x12", "R3=0 PSW=0x40", 1, 1},
    {"MUL ER0, R2", "R0=0x10 R1=0x55 R2=0x10", "ER0=0x0100 PSW=0", 9, 9},
    {"MUL ER0, R2", "R0=0x10 PSW=0x80", "ER0=0 PSW=0xC0", 9, 9},
    {"DIV ER0, R2", "ER0=0x0101 R2=0x10 PSW=0x80", "ER0=0x10 R2=1 PSW=0", 17, 17},
    {"DIV ER0, R2", "ER0=0x1234", "ER0=0xFFFF R2=0x34 PSW=0x80", 17, 17},
    // loads and stores; a word at an odd address uses the even address below
    {"L R1, [ER2]", "ER2=0x8000 [8000]=0x80", "R1=0x80 PSW=0x20", 1, 1},
    {"ST R1, [ER2]", "R1=0x5A ER2=0x8001", "[8001]=0x5A", 1, 1},
    {"L ER4, [ER2]", "ER2=0x8001 [8000]=0x34 [8001]=0x12", "ER4=0x1234 PSW=0", 2, 1},
    {"L R1, [ER2]", "ER2=0x8000 [8000]=1 PSW=0xFF", "R1=1 PSW=0x9F", 1, 1},  // Z and S cleared, the rest kept
    {"L ER4, [ER2]", "ER2=0x8000 [8001]=0x80 PSW=0x40", "ER4=0x8000 PSW=0x20", 2, 1},
    {"L XR4, [EA]", "EA=0x8000 [8000]=1 PSW=0x60", "R4=1 PSW=0", 4, 2},
    {"ST ER4, [ER2]", "ER4=0xBEEF ER2=0x8002", "[8002]=0xEF [8003]=0xBE", 2, 1},
    {"L R1, 10H[ER2]", "R1=9 ER2=0x8000 [8010]=0", "R1=0 PSW=0x40", 2, 2},
    {"ST R1, 10H[ER2]", "R1=7 ER2=0x8000", "[8010]=7", 2, 2},
    {"L ER4, 10H[ER2]", "ER2=0x8000 [8010]=1 [8011]=0x80", "ER4=0x8001 PSW=0x20", 3, 2},
    {"ST ER4, 10H[ER2]", "ER4=0x1234 ER2=0x8000", "[8010]=0x34 [8011]=0x12", 3, 2},
    {"L R1, 8000H", "[8000]=0x42", "R1=0x42", 2, 2},
    {"ST R1, 8000H", "R1=0x43", "[8000]=0x43", 2, 2},
    {"L ER2, 8000H", "[8000]=0x42 [8001]=0x43", "ER2=0x4342", 2, 2},
    {"ST ER2, 8000H", "ER2=0x4445", "[8000]=0x45 [8001]=0x44", 2, 2},
    {"L R1, [EA]", "EA=0x8000 [8000]=0x11", "R1=0x11", 1, 1},
    {"ST R1, [EA]", "EA=0x8000 R1=0x12", "[8000]=0x12", 1, 1},
    {"L ER2, [EA]", "EA=0x8000 [8000]=0x11 [8001]=0x22", "ER2=0x2211", 2, 1},
    {"ST ER2, [EA]", "EA=0x8000 ER2=0x3344", "[8000]=0x44 [8001]=0x33", 2, 1},
    {"L XR4, [EA]", "EA=0x8000 [8000]=1 [8001]=2 [8002]=3 [8003]=0x84", "R4=1 R5=2 R6=3 R7=0x84 PSW=0x20", 4, 2},
    {"ST XR4, [EA]", "EA=0x8000 R4=1 R5=2 R6=3 R7=4", "[8000]=1 [8001]=2 [8002]=3 [8003]=4", 4, 2},
    {"L QR8, [EA]", "EA=0x8000 R8=1 [8007]=0", "R8=0 PSW=0x40", 8, 4},
    {"ST QR8, [EA]", "EA=0x8000 R8=1 R15=8", "[8000]=1 [8007]=8", 8, 4},
    {"L R1, [EA+]", "EA=0x8000 [8000]=0x11", "R1=0x11 EA=0x8001", 1, 1},
    {"ST R1, [EA+]", "EA=0x8000 R1=0x12", "[8000]=0x12 EA=0x8001", 1, 1},
    {"L ER2, [EA+]", "EA=0x8001 [8000]=0x11 [8001]=0x22", "ER2=0x2211 EA=0x8002", 2, 1},
    {"ST ER2, [EA+]", "EA=0x8000 ER2=0x3344", "[8000]=0x44 EA=0x8002", 2, 1},
    {"L XR4, [EA+]", "EA=0x8000 [8000]=5", "R4=5 EA=0x8004", 4, 2},
    {"ST XR4, [EA+]", "EA=0x8000 R7=4", "[8003]=4 EA=0x8004", 4, 2},
    {"L QR8, [EA+]", "EA=0x8000 [8007]=0x80", "R15=0x80 PSW=0x20 EA=0x8008", 8, 4},
    {"ST QR8, [EA+]", "EA=0x8000 R15=9", "[8007]=9 EA=0x8008", 8, 4},
    {"L R1, 2[BP]", "ER12=0x8000 [8002]=0x21", "R1=0x21", 2, 2},
    {"ST R1, -2[FP]", "ER14=0x8004 R1=0x22", "[8002]=0x22", 2, 2},
    {"L ER2, 2[FP]", "ER14=0x8000 [8002]=0x21 [8003]=0x43", "ER2=0x4321", 3, 2},
    {"ST ER2, 4[BP]", "ER12=0x8000 ER2=0x1234", "[8004]=0x34 [8005]=0x12", 3, 2},
    {"LEA [ER2]", "ER2=0x8001", "EA=0x8001", 1, 1},
    {"LEA 10H[ER2]", "ER2=0x8001", "EA=0x8011", 2, 2},
    {"LEA 8000H", "", "EA=0x8000", 2, 2},
    {"INC [EA]", "EA=0x8000 [8000]=0x7F PSW=0x80", "[8000]=0x80 PSW=0xB4", 2, 2},
    {"DEC [EA]", "EA=0x8000 [8000]=1", "[8000]=0 PSW=0x40", 2, 2},
    // bits: Z is the bit's value before, inverted
    {"SB R1.3", "", "R1=8 PSW=0x40", 1, 1},
    {"RB R1.3", "R1=0x0F", "R1=7 PSW=0", 1, 1},
    {"TB R1.0", "R1=0xFE", "PSW=0x40", 1, 1},
    {"SB 8000H.1", "[8000]=0", "[8000]=2 PSW=0x40", 2, 2},
    {"RB 8000H.1", "[8000]=3", "[8000]=1 PSW=0", 2, 2},
    {"TB 8000H.7", "[8000]=0x80 PSW=0x40", "[8000]=0x80 PSW=0", 2, 2},
    // control registers of the current exception level
    {"MOV R1, PSW", "PSW=0x45", "R1=0x45", 1, 1},
    {"MOV PSW, R1", "R1=0x81", "PSW=0x81", 1, 1},
    {"MOV PSW, #44H", "", "PSW=0x44", 1, 1},
    {"MOV R1, EPSW", "PSW=1 EPSW1=0x77", "R1=0x77", 2, 1},
    {"MOV EPSW, R1", "PSW=1 R1=0x33", "EPSW1=0x33", 1, 1},
    {"MOV R1, ECSR", "PSW=2 ECSR2=5", "R1=5", 2, 1},
    {"MOV ECSR, R1", "PSW=1 R1=0x17", "ECSR1=7", 2, 1},
    {"MOV ER2, ELR", "PSW=3 ELR3=0x1234", "ER2=0x1234", 3, 1},
    {"MOV ELR, ER2", "PSW=1 ER2=0x4321", "ELR1=0x4321", 3, 1},
    {"MOV SP, ER2", "ER2=0x7000", "SP=0x7000", 1, 1},
    {"MOV ER2, SP", "", "ER2=0x8F00", 2, 1},
    {"EI", "", "PSW=0x08", 1, 1},
    {"DI", "PSW=0x0A", "PSW=0x02", 1, 1},  // revision 1: the cycle counter adds 1 - 3
    {"SC", "", "PSW=0x80", 1, 1},
    {"RC", "PSW=0xC0", "PSW=0x40", 1, 1},
    {"CPLC", "PSW=0x80", "PSW=0", 1, 1},
    {"CPLC", "PSW=0x40", "PSW=0xC0", 1, 1},
    {"NOP", "", "", 1, 1},
    // coprocessor registers
    {"MOV R1, CR2", "CR2=0x5A", "R1=0x5A", 1, 1},
    {"MOV CR3, R1", "R1=0x77", "CR3=0x77", 1, 1},
    {"MOV CR2, [EA]", "EA=0x8000 [8000]=0x11", "CR2=0x11", 1, 1},
    {"MOV [EA], CR2", "EA=0x8000 CR2=0x12", "[8000]=0x12", 1, 1},
    {"MOV CR2, [EA+]", "EA=0x8000 [8000]=0x13", "CR2=0x13 EA=0x8001", 1, 1},
    {"MOV [EA+], CR2", "EA=0x8000 CR2=0x14", "[8000]=0x14 EA=0x8001", 1, 1},
    {"MOV CER2, [EA]", "EA=0x8000 [8000]=1 [8001]=2", "CR2=1 CR3=2", 2, 1},
    {"MOV [EA], CER2", "EA=0x8000 CR2=3 CR3=4", "[8000]=3 [8001]=4", 2, 1},
    {"MOV CER2, [EA+]", "EA=0x8000 [8001]=2", "CR3=2 EA=0x8002", 2, 1},
    {"MOV [EA+], CER2", "EA=0x8000 CR3=4", "[8001]=4 EA=0x8002", 2, 1},
    {"MOV CXR4, [EA]", "EA=0x8000 [8003]=9", "CR7=9", 4, 2},
    {"MOV [EA], CXR4", "EA=0x8000 CR4=6", "[8000]=6", 4, 2},
    {"MOV CXR4, [EA+]", "EA=0x8000 [8000]=7", "CR4=7 EA=0x8004", 4, 2},
    {"MOV [EA+], CXR4", "EA=0x8000 CR5=8", "[8001]=8 EA=0x8004", 4, 2},
    {"MOV CQR8, [EA]", "EA=0x8000 [8001]=5", "CR9=5", 8, 4},
    {"MOV [EA], CQR8", "EA=0x8000 CR10=6", "[8002]=6", 8, 4},
    {"MOV CQR8, [EA+]", "EA=0x8000 [8002]=5", "CR10=5 EA=0x8008", 8, 4},
    {"MOV [EA+], CQR8", "EA=0x8000 CR11=6", "[8003]=6 EA=0x8008", 8, 4},
    // the stack: a byte takes a word; register lists in their fixed order
    {"PUSH R1", "R1=0x5A", "SP=0x8EFE [8EFE]=0x5A", 2, 1},
    {"POP R1", "SP=0x8EFE [8EFE]=0x33", "R1=0x33 SP=0x8F00", 2, 1},
    {"PUSH ER2", "ER2=0x1234", "SP=0x8EFE [8EFE]=0x34 [8EFF]=0x12", 2, 1},
    {"POP ER2", "SP=0x8EFE [8EFE]=0x34 [8EFF]=0x12", "ER2=0x1234 SP=0x8F00", 2, 1},
    {"PUSH XR4", "R7=0x77", "SP=0x8EFC [8EFF]=0x77", 4, 2},
    {"POP XR4", "SP=0x8EFC [8EFF]=0x66", "R7=0x66 SP=0x8F00", 4, 2},
    {"PUSH QR8", "R15=0x77", "SP=0x8EF8 [8EFF]=0x77", 8, 4},
    {"POP QR8", "SP=0x8EF8 [8EFF]=0x66", "R15=0x66 SP=0x8F00", 8, 4},
    {"PUSH EA", "EA=0xABCD", "SP=0x8EFE [8EFE]=0xCD [8EFF]=0xAB", 2, 1},
    {"PUSH LR", "LR=0x2345 LCSR=3", "SP=0x8EFC [8EFC]=0x45 [8EFD]=0x23 [8EFE]=3", 4, 2},
    {"PUSH ELR", "PSW=1 ELR1=0x2345 ECSR1=2", "SP=0x8EFC [8EFC]=0x45 [8EFD]=0x23 [8EFE]=2", 4, 2},
    {"PUSH EPSW", "PSW=2 EPSW2=0x99", "SP=0x8EFE [8EFE]=0x99", 2, 1},
    {"PUSH ELR, EPSW, LR, EA", "LR=0x2345 EA=0x6789", "SP=0x8EF4 [8EFC]=0x45 [8EFA]=0xFF [8EF6]=0x45 [8EF4]=0x89", 12,
     6},
    {"POP EA", "SP=0x8EFE [8EFE]=0xCD [8EFF]=0xAB", "EA=0xABCD SP=0x8F00", 4, 2},
    {"POP LR", "SP=0x8EFC [8EFC]=0x45 [8EFD]=0x23 [8EFE]=3", "LR=0x2345 LCSR=3 SP=0x8F00", 4, 2},
    {"POP PSW", "SP=0x8EFE [8EFE]=0x42", "PSW=0x42 SP=0x8F00", 2, 1},
    {"POP PC", "SP=0x8EFC [8EFC]=0x00 [8EFD]=0x30 [8EFE]=0", "PC=0x3000 SP=0x8F00", 5, 4},
    {"POP EA, PC, PSW, LR", "SP=0x8EF4 [8EF4]=1 [8EF6]=2 [8EFA]=0x20 [8EFC]=0x00 [8EFD]=0x30",
     "EA=1 LR=2 PSW=0x20 PC=0x3000 SP=0x8F00", 15, 9},
    // branches, calls and returns
    {"BNE 1010H", "", "PC=0x1010", 3, 3},
    {"BNE 1010H", "PSW=0x40", "PC=0x1002", 3, 3},
    // each condition, taken on one PSW and not on another
    {"BGE 1010H", "PSW=0x70", "PC=0x1010", 3, 3},
    {"BGE 1010H", "PSW=0x80", "PC=0x1002", 3, 3},
    {"BLT 1010H", "PSW=0x80", "PC=0x1010", 3, 3},
    {"BLT 1010H", "PSW=0x70", "PC=0x1002", 3, 3},
    {"BGT 1010H", "PSW=0x30", "PC=0x1010", 3, 3},
    {"BGT 1010H", "PSW=0x40", "PC=0x1002", 3, 3},
    {"BLE 1010H", "PSW=0x40", "PC=0x1010", 3, 3},
    {"BLE 1010H", "PSW=0x30", "PC=0x1002", 3, 3},
    {"BGES 1010H", "PSW=0x30", "PC=0x1010", 3, 3},
    {"BGES 1010H", "PSW=0x20", "PC=0x1002", 3, 3},
    {"BLTS 1010H", "PSW=0x10", "PC=0x1010", 3, 3},
    {"BLTS 1010H", "PSW=0xF0", "PC=0x1002", 3, 3},
    {"BGTS 1010H", "PSW=0x30", "PC=0x1010", 3, 3},
    {"BGTS 1010H", "PSW=0x70", "PC=0x1002", 3, 3},
    {"BLES 1010H", "PSW=0x40", "PC=0x1010", 3, 3},
    {"BLES 1010H", "PSW=0xB0", "PC=0x1002", 3, 3},
    {"BEQ 1010H", "PSW=0x40", "PC=0x1010", 3, 3},
    {"BEQ 1010H", "PSW=0xB0", "PC=0x1002", 3, 3},
    {"BNV 1010H", "PSW=0xE0", "PC=0x1010", 3, 3},
    {"BNV 1010H", "PSW=0x10", "PC=0x1002", 3, 3},
    {"BOV 1010H", "PSW=0x10", "PC=0x1010", 3, 3},
    {"BOV 1010H", "PSW=0xE0", "PC=0x1002", 3, 3},
    {"BPS 1010H", "PSW=0xD0", "PC=0x1010", 3, 3},
    {"BPS 1010H", "PSW=0x20", "PC=0x1002", 3, 3},
    {"BNS 1010H", "PSW=0x20", "PC=0x1010", 3, 3},
    {"BNS 1010H", "PSW=0xD0", "PC=0x1002", 3, 3},
    {"BAL 0F80H", "", "PC=0x0F80", 3, 3},
    {"DW 0CF10H", "PSW=0xF0", "", 3, 3},  // condition 15: never taken
    {"B 2000H", "", "PC=0x2000", 2, 2},
    {"DW 0F100H, 2000H", "", "PC=0x2000 CSR=1", 2, 2},  // B to segment 1
    {"BL 2000H", "", "PC=0x2000 LR=0x1004", 2, 2},
    {"B ER2", "ER2=0x3000", "PC=0x3000", 2, 2},
    {"BL ER2", "ER2=0x3000 CSR=0", "PC=0x3000 LR=0x1002", 2, 2},
    {"RT", "LR=0x3000 LCSR=1", "PC=0x3000 CSR=1", 2, 2},
    {"RTI", "PSW=2 ELR2=0x4000 ECSR2=0 EPSW2=0x80", "PC=0x4000 PSW=0x80", 2, 2},
    {"SWI #3", "PSW=0x80 {6}=0x00 {7}=0x50", "PC=0x5000 PSW=0x81 ELR1=0x1002 EPSW1=0x80", 3, 3},
    {"BRK", "PSW=0x40 {4}=0x00 {5}=0x60", "PC=0x6000 PSW=0x42 ELR2=0x1002 EPSW2=0x40", 7, 7},
    {"ICESWI", "", "PC=0x1000 status=5", 7, 7},
    {"RTICE", "PSW=3 ELR3=0x1234 EPSW3=0x40", "PC=0x1234", 1, 1},
    {"RTICEPSW", "PSW=3 ELR3=0x1234 EPSW3=0x40", "PC=0x1234 PSW=0x40", 3, 3},
    // data segment prefixes: the prefix and its instruction count as one
    {"EDSR\n L R1, [EA]", "DSR=1 EA=0x8000 {18000}=0x99", "R1=0x99 PSW=0x20", 1, 1},
    {"DW 0E301H\n ST R1, [EA]", "EA=0x8000 R1=0x55", "{18000}=0x55 DSR=1", 1, 1},
    {"DW 0900FH\n L R1, 8000H", "R0=1 [8000]=0 {18000}=0x44", "R1=0x44 DSR=1", 2, 2},
    // words the assembler does not write run as the core's decode table defines them
    {"DW 0F8DEH", "LR=0x2345 LCSR=3", "SP=0x8EFC [8EFC]=0x45 [8EFD]=0x23 [8EFE]=3", 4, 4},  // PUSH LR, m 13
    {"DW 0F89EH", "SP=0x8EFC [8EFC]=0x45 [8EFD]=0x23 [8EFE]=3", "LR=0x2345 LCSR=3 SP=0x8F00", 4, 2},  // POP LR, m 9
    {"DW 09122H", "ER2=0x8000 [8000]=0x11 [8001]=0x22", "R1=0x11 R2=0x22", 2, 1},  // L ER1, [ER2]
    {"DW 09092H, 8000H", "[8000]=0x11 [8001]=0x22", "ER0=0x2211", 2, 2},           // L ER0, 8000H, m 9
    {"DW 090B2H", "EA=0x8000 [8000]=0x11 [8001]=0x22", "ER0=0x2211", 2, 2},       // L ER0, [EA], m 11
    {"DW 090D0H", "EA=0x8000 [8000]=0x11", "R0=0x11 EA=0x8001", 1, 1},            // L R0, [EA+], m 13
    {"DW 09070H", "R0=5", "", 1, 1},                                               // m 7: moves nothing
    {"DW 09044H", "ER4=0x8000 [8003]=0x44", "R0=0 R1=0 R2=0 R3=0x44", 2, 2},      // L XR0, [ER4]
    {"DW 091AAH", "R1=0x41", "R1=0x04 PSW=0x80", 1, 1},                            // SLL R1, #2, bit 7 set
    {"DW 0852FH", "R2=0x80", "R5=0xFF PSW=0x20", 1, 1},                            // R5 takes R2's sign
    {"DW 0FF0FH", "PSW=0x40 {4}=0x00 {5}=0x60", "PC=0x6000 PSW=0x42 ELR2=0x1002 EPSW2=0x40", 7, 7},  // BRK
    {"DW 0A153H", "PSW=0x42", "R1=0x42", 1, 1},                                   // MOV R1, PSW, m 5
    {"DW 0A23AH", "", "ER2=0x8F00", 2, 1},                                         // MOV ER2, SP, m 3
    {"DW 0A34AH", "ER4=0x1234", "SP=0x1234", 1, 1},                                // MOV SP, ER4, n 3
    {"DW 0F522H", "ER2=0x3000", "PC=0x3000", 2, 2},                                // B ER2, n 5
    {"DW 0F52AH", "ER2=0x3000", "EA=0x3000", 1, 1},                                // LEA [ER2], n 5
    {"DW 0F124H", "R1=3 R2=5", "R1=0x0F R2=0", 9, 9},                              // MUL ER1, R2
    {"DW 0A380H, 8000H", "[8000]=0", "[8000]=1 PSW=0x40", 2, 2},                   // SB 8000H.0, n 3
    {"DW 0B342H", "ER14=0x8000 [8002]=0x11 [8003]=0x22", "R3=0x11 R4=0x22", 3, 2},  // L ER3, 2[FP]
    // words the core does not know run one cycle and report status 3
    {"DW 0E700H", "", "status=3", 1, 1},
    {"DW 0827FH", "", "status=3", 1, 1},
};

// The names of registers an expectation covers, as register file numbers.
std::set<int> namedRegisters(const std::string& expectations) {
  static const char* const kNames[] = {"PC",    "LR",    "ELR1", "ELR2",  "ELR3",  "CSR",   "LCSR", "ECSR1",
                                       "ECSR2", "ECSR3", "PSW",  "EPSW1", "EPSW2", "EPSW3", "SP",   "EA"};
  std::set<int> named;
  std::istringstream in(expectations);
  std::string item;
  while (in >> item) {
    std::string name = item.substr(0, item.find('='));
    if (name.rfind("ER", 0) == 0) {
      int n = std::stoi(name.substr(2));
      named.insert({n, n + 1});
    } else if (name[0] == 'R') {
      named.insert(std::stoi(name.substr(1)));
    }
    for (int i = 0; i < 16; ++i)
      if (name == kNames[i]) named.insert(16 + i);
  }
  return named;
}

void runForm(CoreBench& core, const Case& c, uint8_t cycles) {
  std::vector<uint16_t> words = assembleAt(0x1000, std::string("        ") + c.source);
  ASSERT_FALSE(words.empty());
  core.load(0x1000, words);
  core.set(c.before);
  std::array<uint32_t, 32> before{}, after{};
  core.engine->m_ReadRegAll(before.data());
  // A prefix runs as an instruction of its own: run it first.
  uint32_t taken = 0;
  const bool prefixed =
      words.size() > 1 && (words[0] == 0xFE9F || (words[0] & 0xFF00) == 0xE300 || (words[0] & 0xF00F) == 0x900F);
  if (prefixed) {
    core.engine->m_Execute();
    ++taken;
  }
  taken += core.step();
  EXPECT_EQ(core.differences(c.after), "");
  EXPECT_EQ(taken, cycles + (prefixed ? 1u : 0u));
  core.engine->m_ReadRegAll(after.data());
  std::set<int> named = namedRegisters(c.after);
  before[sim::kRegPC] = 0x1000 + 2 * static_cast<uint32_t>(words.size());
  for (int r = 0; r < 32; ++r)
    if (!named.count(r)) {
      EXPECT_EQ(after[r], before[r]) << "register " << r;
    }
}

TEST(CoreExecute, EveryFormOnBothFamilies) {
  CoreBench j5("J5"), w27("W27");
  for (const Case& c : kForms) {
    SCOPED_TRACE(c.source);
    {
      SCOPED_TRACE("J5");
      runForm(j5, c, c.j5);
    }
    {
      SCOPED_TRACE("W27");
      runForm(w27, c, c.w27);
    }
  }
}

}  // namespace
