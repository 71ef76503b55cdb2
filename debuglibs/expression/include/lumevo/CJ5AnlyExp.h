// The expression evaluator of the debugger: turns typed text into an address, a number, a
// list of numbers or a watch record, in assembler or C syntax. Symbols, variables, types
// and scopes come from the C-level store (and its assembler-level base); the target is
// read only through the three pure virtual operations that the debugger supplies.
//
// The library keeps one evaluation state for the whole process: the object constructed
// last is the one whose operations every evaluation calls, and evaluations never nest.
#pragma once

#include <cstdint>

#include "platform/afx/CArray.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "quarn/CQuarn.h"

#define LUMEVO_API __attribute__((visibility("default")))

// Outcome of the last evaluation; 0 is success.
enum ExpJ5ErrCodeNumber : std::uint32_t {
  EXP_OK = 0,
  EXP_ERR_SYNTAX = 1000,          // syntax error, or an operand the form does not allow
  EXP_ERR_STACK = 1001,           // parse stack overflow
  EXP_ERR_EVAL = 1002,            // cannot be evaluated
  EXP_ERR_NOT_FOUND = 1003,       // symbol, variable or label not found
  EXP_ERR_REFUSED = 1004,         // the variable's record is refused
  EXP_ERR_READ_MEMORY = 1005,     // reading target memory failed
  EXP_ERR_READ_REGISTER = 1006,   // reading a register variable failed
  EXP_ERR_NO_TYPE = 1007,         // no type information
  EXP_ERR_CAST = 1008,            // cast not possible
  EXP_ERR_BINARY = 1009,          // malformed number in radix 2
  EXP_ERR_OCTAL = 1010,
  EXP_ERR_DECIMAL = 1011,
  EXP_ERR_HEX = 1012,
  EXP_ERR_OTHER_RADIX = 1013,     // other radix, or malformed floating constant
  EXP_ERR_CHAR = 1014,            // malformed character constant
  EXP_ERR_CHAR_OPEN = 1015,       // unterminated character constant
  EXP_ERR_ERN_DISP = 1016,        // ERn-indirect displacement above 0xFFFF
  EXP_ERR_FP_DISP = 1017,         // FP-indirect displacement out of range
  EXP_ERR_BP_DISP = 1018,         // BP-indirect displacement out of range
  // The one-line assembler's numbers.
  EXP_ERR_IMM7 = 1022,
  EXP_ERR_IMM8 = 1023,
  EXP_ERR_SP_ADJUST = 1024,
  EXP_ERR_PSW_IMM = 1025,
  EXP_ERR_BRANCH_SEGMENT = 1026,
  EXP_ERR_BRANCH_ADDRESS = 1027,
  EXP_ERR_ADDRESS = 1028,
  EXP_ERR_DISPLACEMENT = 1029,
  EXP_ERR_BRANCH_REACH = 1031,
  EXP_ERR_BIT = 1032,
  EXP_ERR_BIT3 = 1033,
  EXP_ERR_SWI = 1034,
  EXP_ERR_LABEL = 1035,
  EXP_ERR_PREFIX = 1036
};

// Register numbers of the target-access operations, shared with the debugger's windows.
// 6, 50..65 and 141 come from the debugger side; the parser never produces them.
enum ExpRegisterId : int {
  EXP_REG_NONE = 0,
  EXP_REG_PC = 1, EXP_REG_LR = 2, EXP_REG_ELR = 3, EXP_REG_CSR = 4, EXP_REG_LCSR = 5,
  EXP_REG_ECSR = 6, EXP_REG_PSW = 7, EXP_REG_EPSW = 8, EXP_REG_SP = 9, EXP_REG_EA = 10,
  EXP_REG_ELEVEL = 11, EXP_REG_HC = 12, EXP_REG_MIE = 13, EXP_REG_OV = 14, EXP_REG_S = 15,
  EXP_REG_Z = 16, EXP_REG_C = 17,
  EXP_REG_R0 = 20,     // R0..R15: 20..35
  EXP_REG_ER0 = 36,    // ER0, ER2 .. ER14: 36..43
  EXP_REG_XR0 = 44,    // XR0, XR4, XR8, XR12: 44..47
  EXP_REG_QR0 = 48,    // QR0, QR8: 48, 49
  EXP_REG_CR_ALIAS0 = 50,  // CR0..CR15 as the debugger's windows number them: 50..65
  EXP_REG_CR0 = 100,   // CR0..CR15: 100..115
  EXP_REG_CER0 = 116,  // CER0 .. CER14: 116..123
  EXP_REG_CXR0 = 124,  // CXR0 .. CXR12: 124..127
  EXP_REG_CQR0 = 128,  // CQR0, CQR8: 128, 129
  EXP_REG_ELR1 = 130,  // ELR1..ELR3: 130..132
  EXP_REG_ECSR1 = 133, // ECSR1..ECSR3: 133..135
  EXP_REG_EPSW1 = 136, // EPSW1..EPSW3: 136..138
  EXP_REG_FP = 139, EXP_REG_BP = 140, EXP_REG_DSR = 141
};

// The syntax of a watch.
enum EXP_MODE : int { EXP_MODE_ASM = 3, EXP_MODE_C = 4 };

// Default radix of numbers without a suffix: the radix itself (2..36).
enum radixType : std::int32_t { RADIX_BIN = 2, RADIX_OCT = 8, RADIX_DEC = 10, RADIX_HEX = 16 };

// Everything a watch line shows of one expression.
struct LUMEVO_API watchResult {
  int resultClass = 0;  // what the expression denotes
  int type = 0;         // type or memory-space code
  int memoryKind = 1;   // 0 program, 1 data, 2 frame data, 3 register
  CString typeText;
  std::uint64_t value = 0;
  std::uint64_t address = 0;
  std::uint64_t reg = 0;  // register of a register-based assembler-syntax watch
  CStringList members;    // member names of a struct or union, in declaration order
  CString enumerator;     // the enumerator whose value equals the value
  std::uint16_t dimension = 0;
};

class LUMEVO_API CJ5AnlyExp {
 public:
  explicit CJ5AnlyExp(CQuarn* store);
  CJ5AnlyExp(const CJ5AnlyExp&) = delete;
  CJ5AnlyExp& operator=(const CJ5AnlyExp&) = delete;

  void SetRadix(radixType radix) { m_radix = radix; }
  void SetRsearchMode(int mode) { m_rsearchMode = mode; }
  void SetDotValue(int dot) { m_dotValue = dot; }
  ExpJ5ErrCodeNumber GetErrNo() const { return m_errNo; }

  int ExpAddress(CString text, DWORD codeAddress);
  std::uint64_t GetAddress() const { return m_address; }
  int ExpNumber(CString text, DWORD codeAddress);
  std::uint64_t GetNumber() const { return m_number; }
  int ExpNumList(CString text, DWORD codeAddress);
  CDWordArray* GetNumList() { return &m_results; }
  // The one-line assembler's entry; it shares the result array with the number lists.
  int ExpAssemble(CString line, DWORD codeAddress);
  CDWordArray* GetAssemble() { return &m_results; }
  virtual int ExpWatch(CString text, DWORD codeAddress, EXP_MODE mode);
  watchResult* GetWatch();

  // Target access, supplied by the debugger. Each returns nonzero on success and writes
  // the value (least significant byte first, zero-extended) through its last argument.
  // Read size bytes (1, 2 or 4) in a memory space of the assembler-level store's symbol
  // types; for the bit spaces the address is a bit address and the value that bit.
  virtual int ReadSpaceValue(int space, DWORD address, int size, std::uint64_t* value) = 0;
  // Read size bytes (1 to 8) at a linear address: kind 0 program memory, 1 data memory,
  // 2 frame data, 3 the register whose number is the address.
  virtual int ReadMemoryBytes(int kind, DWORD address, int size, std::uint64_t* value) = 0;
  // The current value of a register (ExpRegisterId in the low byte, a second register
  // combined in the next byte).
  virtual int ReadRegister(int reg, std::uint64_t* value) = 0;
  // Virtual, so that the debugger may delete its evaluator through this class.
  virtual ~CJ5AnlyExp();

  int radix() const { return m_radix; }
  int dotValue() const { return m_dotValue; }

 private:
  radixType m_radix = RADIX_DEC;
  int m_rsearchMode = 0;
  std::uint64_t m_address = 0;
  std::uint64_t m_number = 0;
  CDWordArray m_results;
  int m_dotValue = 8;
  watchResult* m_watch = nullptr;
  ExpJ5ErrCodeNumber m_errNo = EXP_OK;
};
