// The run-time routines that generated code calls, numbered 1 to 40 in table order. Naming
// one marks it used; the file ends with a declaration of every routine used.
#pragma once

#include <string>

namespace yorva {

struct Pass2;

enum RuntimeRoutine : int {
  RR_Cmul = 1, RR_Cmod, RR_Cdiv, RR_Imul, RR_Imod, RR_Idiv, RR_Uimul, RR_Uimod, RR_Uidiv, RR_Lmul,
  RR_Uldiv, RR_Ulmod, RR_Fadd, RR_Fsub, RR_Fneg, RR_Flnot, RR_Fcmp, RR_Fmul, RR_Fdiv, RR_Fild,
  RR_Ftol, RR_Ftod, RR_Dadd, RR_Dsub, RR_Dneg, RR_Dlnot, RR_Dcmp, RR_Dmul, RR_Ddiv, RR_Dild,
  RR_Dtol, RR_Dtof, RR_Ldiv, RR_Lmod, RR_Fuld, RR_Duld, RR_Chst, RR_Indr, RR_Regpush, RR_Regpop,
  kRuntimeRoutines = 40
};

// "__imulj5sw": the name, "s" or "l" by the memory model, "w" or "n" under noromwin.
// Marks the routine used.
std::string HelperName(Pass2& p, int routine);
// The declaration lines of the routines used, in table order; the marks are cleared.
std::string routine_declarations(Pass2& p);

}  // namespace yorva
