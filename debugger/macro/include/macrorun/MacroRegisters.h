// The register kinds of the macro language (1 PSW ... 79 SP) on the register image. EPSW,
// ELR and ECSR name the register of the current exception level (PSW bits 1-0); at
// level 0 they stand for 0xFF, LR and LCSR.
#pragma once

#include <string>

#include "platform/afx/AfxTypes.h"

// A register kind read through the register command: 1 with the value (zero-extended;
// the whole 64 bits of a quad register), 0 when the kind names no register or the read
// failed.
int ReadMacroRegister(int kind, ULONGLONG& value);
// A register kind written through the register command, the value cut to its width; EPSW
// at level 0 writes nothing. False when the target refused the write (the target layer
// has reported it).
bool WriteMacroRegister(int kind, ULONGLONG value);
// The highest value a register kind takes (the code segment registers take 0 to FH).
ULONGLONG MacroRegisterMaximum(int kind);

// The name of a register kind as the log shows it ("EPSW" for kind 2, "R3", "CQR8"), an
// empty text for a kind that names no register; its width in bits; whether it belongs to
// the coprocessor.
std::string MacroRegisterName(int kind);
int MacroRegisterBits(int kind);
bool IsMacroCoprocessorRegister(int kind);

// An SFR or SFR bit by name (any case) through the SFR memory, as the IF test reads it:
// 1 with the value (0 when the name is not an SFR), 0 when it cannot be read (no access
// record, no read access, a failed read).
int ReadMacroSfr(const char* name, ULONGLONG& value);

// The value text D shows after "NAME : " for an SFR or SFR bit by name (any case): the
// bit as 0 or 1, the byte or word with "H", "N/A", "Write Only", "-" for a failed read,
// or empty; false when the name is neither an SFR bit nor an SFR.
bool DescribeMacroSfr(const char* name, std::string& text);

// C on an SFR or SFR bit by name (any case): the log text of the outcome (empty when the
// change was made or silently left undone) and whether the windows are to be refreshed.
struct MacroSfrChange {
  std::string log;
  bool refresh = true;
};
MacroSfrChange ChangeMacroSfr(const char* name, ULONGLONG value);
