// The RegisterId table: one row per id, in id order.
#include "target/RegisterIdTable.h"

#include <cstring>

namespace {

constexpr RegisterIdRow kRows[REGID_COUNT] = {
    {"PSW", "(0H-0FFH)", 0xFFull, 8, 32879, "Change &PSW..."},
    {"EPSW1", "(0H-0FFH)", 0xFFull, 8, 32880, "Change EPSW&1..."},
    {"EPSW2", "(0H-0FFH)", 0xFFull, 8, 32881, "Change EPSW&2..."},
    {"EPSW3", "(0H-0FFH)", 0xFFull, 8, 32882, "Change EPSW&3..."},
    {"CSR", "(0H-0FH)", 0xFull, 8, 32953, "Change &CSR..."},
    {"LCSR", "(0H-0FH)", 0xFull, 8, 32954, "Change &LCSR..."},
    {"ECSR1", "(0H-0FH)", 0xFull, 8, 32956, "Change ECSR&1..."},
    {"ECSR2", "(0H-0FH)", 0xFull, 8, 32955, "Change ECSR&2..."},
    {"ECSR3", "(0H-0FH)", 0xFull, 8, 32957, "Change ECSR&3..."},
    {"DSR", " ", 0xFFull, 8, 32958, "Change &DSR..."},
    {"LR", "(0H-0FFFFH)", 0xFFFFull, 16, 32883, "Change &LR..."},
    {"ELR1", "(0H-0FFFFH)", 0xFFFFull, 16, 32884, "Change ELR&1..."},
    {"ELR2", "(0H-0FFFFH)", 0xFFFFull, 16, 32885, "Change ELR&2..."},
    {"ELR3", "(0H-0FFFFH)", 0xFFFFull, 16, 32886, "Change ELR&3..."},
    {"EA", "(0H-0FFFFH)", 0xFFFFull, 16, 32959, "Change E&A..."},
    {"SP", "(0H-0FFFFH)", 0xFFFFull, 16, 32998, "&SP"},
    {"R0", "(0H-0FFH)", 0xFFull, 8, 32887, "Change R&0..."},
    {"R1", "(0H-0FFH)", 0xFFull, 8, 32888, "Change R&1..."},
    {"R2", "(0H-0FFH)", 0xFFull, 8, 32889, "Change R&2..."},
    {"R3", "(0H-0FFH)", 0xFFull, 8, 32890, "Change R&3..."},
    {"R4", "(0H-0FFH)", 0xFFull, 8, 32891, "Change R&4..."},
    {"R5", "(0H-0FFH)", 0xFFull, 8, 32892, "Change R&5..."},
    {"R6", "(0H-0FFH)", 0xFFull, 8, 32893, "Change R&6..."},
    {"R7", "(0H-0FFH)", 0xFFull, 8, 32894, "Change R&7..."},
    {"R8", "(0H-0FFH)", 0xFFull, 8, 32895, "Change R&8..."},
    {"R9", "(0H-0FFH)", 0xFFull, 8, 32896, "Change R&9..."},
    {"R10", "(0H-0FFH)", 0xFFull, 8, 32897, "Change R10(&A)..."},
    {"R11", "(0H-0FFH)", 0xFFull, 8, 32898, "Change R11(&B)..."},
    {"R12", "(0H-0FFH)", 0xFFull, 8, 32899, "Change R12(&C)..."},
    {"R13", "(0H-0FFH)", 0xFFull, 8, 32900, "Change R13(&D)..."},
    {"R14", "(0H-0FFH)", 0xFFull, 8, 32901, "Change R14(&E)..."},
    {"R15", "(0H-0FFH)", 0xFFull, 8, 32902, "Change R15(&F)..."},
    {"ER0", "(0H-0FFFFH)", 0xFFFFull, 16, 32903, "Change ER&0..."},
    {"ER2", "(0H-0FFFFH)", 0xFFFFull, 16, 32904, "Change ER&2..."},
    {"ER4", "(0H-0FFFFH)", 0xFFFFull, 16, 32905, "Change ER&4..."},
    {"ER6", "(0H-0FFFFH)", 0xFFFFull, 16, 32906, "Change ER&6..."},
    {"ER8", "(0H-0FFFFH)", 0xFFFFull, 16, 32907, "Change ER&8..."},
    {"ER10", "(0H-0FFFFH)", 0xFFFFull, 16, 32908, "Change ER10(&A)..."},
    {"ER12", "(0H-0FFFFH)", 0xFFFFull, 16, 32909, "Change ER12(&C)..."},
    {"ER14", "(0H-0FFFFH)", 0xFFFFull, 16, 32910, "Change ER14(&E)..."},
    {"XR0", "(0H-0FFFFFFFFH)", 0xFFFFFFFFull, 32, 32912, "Change XR&0..."},
    {"XR4", "(0H-0FFFFFFFFH)", 0xFFFFFFFFull, 32, 32913, "Change XR&4..."},
    {"XR8", "(0H-0FFFFFFFFH)", 0xFFFFFFFFull, 32, 32914, "Change XR&8..."},
    {"XR12", "(0H-0FFFFFFFFH)", 0xFFFFFFFFull, 32, 32915, "Change XR&12..."},
    {"QR0", "(0H-0FFFFFFFFFFFFFFFFH)", 0xFFFFFFFFFFFFFFFFull, 64, 32951, "Change QR&0..."},
    {"QR8", "(0H-0FFFFFFFFFFFFFFFFH)", 0xFFFFFFFFFFFFFFFFull, 64, 32952, "Change QR&8..."},
    {"CR0", "(0H-0FFH)", 0xFFull, 8, 32961, "Change CR&0..."},
    {"CR1", "(0H-0FFH)", 0xFFull, 8, 32962, "Change CR&1..."},
    {"CR2", "(0H-0FFH)", 0xFFull, 8, 32963, "Change CR&2..."},
    {"CR3", "(0H-0FFH)", 0xFFull, 8, 32964, "Change CR&3..."},
    {"CR4", "(0H-0FFH)", 0xFFull, 8, 32965, "Change CR&4..."},
    {"CR5", "(0H-0FFH)", 0xFFull, 8, 32966, "Change CR&5..."},
    {"CR6", "(0H-0FFH)", 0xFFull, 8, 32967, "Change CR&6..."},
    {"CR7", "(0H-0FFH)", 0xFFull, 8, 32968, "Change CR&7..."},
    {"CR8", "(0H-0FFH)", 0xFFull, 8, 32969, "Change CR&8..."},
    {"CR9", "(0H-0FFH)", 0xFFull, 8, 32971, "Change CR&9..."},
    {"CR10", "(0H-0FFH)", 0xFFull, 8, 32972, "Change CR10(&A)..."},
    {"CR11", "(0H-0FFH)", 0xFFull, 8, 32973, "Change CR11(&B)..."},
    {"CR12", "(0H-0FFH)", 0xFFull, 8, 32975, "Change CR12(&C)..."},
    {"CR13", "(0H-0FFH)", 0xFFull, 8, 32977, "Change CR13(&D)..."},
    {"CR14", "(0H-0FFH)", 0xFFull, 8, 32979, "Change CR14(&E)..."},
    {"CR15", "(0H-0FFH)", 0xFFull, 8, 32981, "Change CR15(&F)..."},
    {"CER0", "(0H-0FFFFH)", 0xFFFFull, 16, 32983, "Change CER&0..."},
    {"CER2", "(0H-0FFFFH)", 0xFFFFull, 16, 32985, "Change CER&2..."},
    {"CER4", "(0H-0FFFFH)", 0xFFFFull, 16, 32987, "Change CER&4..."},
    {"CER6", "(0H-0FFFFH)", 0xFFFFull, 16, 32989, "Change CER&6..."},
    {"CER8", "(0H-0FFFFH)", 0xFFFFull, 16, 32991, "Change CER&8..."},
    {"CER10", "(0H-0FFFFH)", 0xFFFFull, 16, 32993, "Change CER10(&A)..."},
    {"CER12", "(0H-0FFFFH)", 0xFFFFull, 16, 32995, "Change CER12(&C)..."},
    {"CER14", "(0H-0FFFFH)", 0xFFFFull, 16, 32997, "Change CER14(&E)..."},
    {"CXR0", "(0H-0FFFFFFFFH)", 0xFFFFFFFFull, 32, 32999, "Change CXR&0..."},
    {"CXR4", "(0H-0FFFFFFFFH)", 0xFFFFFFFFull, 32, 33000, "Change CXR&4..."},
    {"CXR8", "(0H-0FFFFFFFFH)", 0xFFFFFFFFull, 32, 33001, "Change CXR&8..."},
    {"CXR12", "(0H-0FFFFFFFFH)", 0xFFFFFFFFull, 32, 33002, "Change CXR&12..."},
    {"CQR0", "(0H-0FFFFFFFFFFFFFFFFH)", 0xFFFFFFFFFFFFFFFFull, 64, 33003, "Change CQR&0..."},
    {"CQR8", "(0H-0FFFFFFFFFFFFFFFFH)", 0xFFFFFFFFFFFFFFFFull, 64, 33004, "Change CQR&8..."},
};

}  // namespace

const RegisterIdRow* FindRegisterIdRow(int id) { return id >= 0 && id < REGID_COUNT ? &kRows[id] : nullptr; }

int RegisterIdOfCommand(UINT command) {
  for (int id = 0; id < REGID_COUNT; ++id)
    if (kRows[id].command == command) return id;
  return -1;
}

int RegisterIdOfName(const char* name) {
  for (int id = 0; id < REGID_COUNT; ++id)
    if (name && std::strcmp(kRows[id].name, name) == 0) return id;
  return -1;
}
