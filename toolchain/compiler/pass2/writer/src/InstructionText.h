// One line of assembly text per record of the target instruction list, and the operand
// forms the assembler reads: registers, direct and register-based memory, immediates with
// their byte selectors, run-time routine names and segment prefixes.
#pragma once

#include <cstdint>
#include <string>

namespace yorva {

struct Pass2;
struct TargetInsn;
struct TargetOperand;

void EmitInstruction(Pass2& p, TargetInsn* record);
// The operand as the assembler reads it; `record` gives the instruction it belongs to.
std::string WriteOperand(Pass2& p, TargetInsn* record, TargetOperand& operand);
// A symbol's name as the assembler reads it; "$Segname$" names give what follows.
std::string CodeSymbolName(const TargetOperand& operand);
// The displacement a register-based operand prints, with the frame's corrections.
std::int16_t printed_displacement(Pass2& p, const TargetOperand& operand);
// Prints "\n" and the intermediate file's line at this offset (once for each offset in a
// row); 0 prints nothing. A failed seek or read ends the run with F0016.
void EchoIntermediateLine(Pass2& p, std::uint32_t position);

}  // namespace yorva
