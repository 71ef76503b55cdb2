// Bytes of general memory (the physical segments 1 and higher) for the readers that sit
// on the memory access objects: the debugger's disassembler and the expression
// evaluator's access. Each cell gets its byte; the result is the status of the read (0,
// or one with bit 0 set when the read reached the end of its range, else a failure).
#pragma once

#include "target/TargetAddress.h"

WORD ReadGeneralBytes(const CGeneralAddress& first, int count, CCodeByteCell* cells);
