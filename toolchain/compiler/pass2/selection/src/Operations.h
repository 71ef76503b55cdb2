// The operations of the intermediate code: the 224 mnemonics in their code order (1-224),
// the moves whose second operand is "stack" (225-232) and "retval" (240), each with the
// class, width and signedness of its operands, derived from the mnemonic's name.
#pragma once

#include <cstdint>
#include <string_view>

namespace yorva {

constexpr std::uint16_t kMnemonicCount = 224;
constexpr std::uint16_t kStackMoveFirst = 225;  // movb with "stack"; 232 is smov with "stack"
constexpr std::uint16_t kRetvalOperation = 240;

enum OperandClass : std::uint8_t {
  OC_None = 0,
  OC_SignedByte = 1,
  OC_UnsignedByte = 2,
  OC_SignedWord = 3,
  OC_UnsignedWord = 4,
  OC_SignedLong = 5,
  OC_UnsignedLong = 6,
  OC_Bit = 7,
  OC_Float = 8,
  OC_Double = 9,
  OC_Block = 10,
};

struct OperationInfo {
  std::uint8_t operand_class;
  std::uint8_t width;  // bytes
  bool is_unsigned;
};

// The mnemonic of code 1-224 ("" for other codes).
std::string_view mnemonic_name(std::uint16_t code);
// The code of a mnemonic written exactly so, or 0.
std::uint16_t mnemonic_code(std::string_view text);
// The operand facts of operation 0-240; codes without operands give class 0.
const OperationInfo& operation_info(std::uint16_t code);

}  // namespace yorva
