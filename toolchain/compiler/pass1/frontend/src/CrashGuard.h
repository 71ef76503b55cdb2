// The first pass's slots of the shared crash guard: the outputs a crash removes.
#pragma once

#include "compiler/CrashGuard.h"

namespace yelta {

enum CrashSlot : int {
  CS_IntermediateTemp,
  CS_IntermediateTarget,
  CS_PreprocessedTemp,
  CS_PreprocessedTarget,
  CS_ListTemp,
  CS_PrototypeTemp,
  CS_CallTreeTemp,
  CS_Scratch0,
  kCrashSlots = CS_Scratch0 + 6
};
static_assert(kCrashSlots <= compiler::kCrashSlots);

using compiler::guard_file;
using compiler::install_crash_handlers;
using compiler::unguard_file;

}  // namespace yelta
