// The words no symbol may be named: register names, instructions, directives and operators
// of the assembler. Compared exactly, capitals as written.
#pragma once

bool IsReservedWord(const char* name);
