/*
 * Builds the names by which generated code calls the run-time routines and keeps track of the ones
 * it has named. HelperName sets a mark in the writer state; routine_declarations turns the marks
 * into extrn lines and clears them, so it has to run after the last name of a source has been
 * taken.
 */
#include "RuntimeRoutines.h"

#include "AsmText.h"
#include "Diag.h"
#include "Pass2.h"

namespace yorva {

namespace {

// Entry 0 is a filler: RuntimeRoutine starts at 1 and indexes this table directly, so both must
// keep the same order.
constexpr const char* kNames[kRuntimeRoutines + 1] = {
    "",     "cmul", "cmod", "cdiv", "imul", "imod",  "idiv", "uimul", "uimod", "uidiv", "lmul",
    "uldiv", "ulmod", "fadd", "fsub", "fneg", "flnot", "fcmp", "fmul", "fdiv", "fild", "ftol",
    "ftod", "dadd", "dsub", "dneg", "dlnot", "dcmp", "dmul", "ddiv", "dild", "dtol", "dtof",
    "ldiv", "lmod", "fuld", "duld", "chst", "indr", "regpush", "regpop"};

std::string routineName(const Pass2& p, int routine) {
  return format(p.writer.noromwin ? "__%sj5%sn" : "__%sj5%sw", kNames[routine],
                   p.options.memory_model == 2 ? "l" : "s");
}

}  // namespace

std::string HelperName(Pass2& p, int routine) {
  if (routine < 1 || routine > kRuntimeRoutines) report_fatal(p, F1002);
  p.writer.routine_used[routine] = true;
  return routineName(p, routine);
}

std::string routine_declarations(Pass2& p) {
  std::string out;
  for (int r = 1; r <= kRuntimeRoutines; ++r) {
    if (!p.writer.routine_used[r]) continue;
    out += "\textrn code : " + routineName(p, r) + "\n";
    p.writer.routine_used[r] = false;
  }
  return out;
}

}  // namespace yorva
