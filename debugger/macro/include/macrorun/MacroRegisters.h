// The register kinds of the macro language (1 PSW ... 79 SP) on the register image. EPSW,
// ELR and ECSR name the register of the current exception level (PSW bits 1-0); at
// level 0 they stand for 0xFF, LR and LCSR.
#pragma once

#include "platform/afx/AfxTypes.h"

// A register kind read through the register command: 1 with the value (zero-extended;
// the whole 64 bits of a quad register), 0 when the kind names no register or the read
// failed.
int ReadMacroRegister(int kind, ULONGLONG& value);

// An SFR or SFR bit by name (any case) through the SFR memory: 1 with the value (0 when
// the name is not an SFR), 0 when it cannot be read.
int ReadMacroSfr(const char* name, ULONGLONG& value);
