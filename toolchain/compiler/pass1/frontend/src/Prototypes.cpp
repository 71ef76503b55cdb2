/*
 * Creates the prototype output under the source's base name and reports F0051 on failure.
 */
#include "Prototypes.h"

#include "CrashGuard.h"
#include "Diag.h"
#include "Outputs.h"
#include "Pass1.h"

namespace yelta {

void open_prototype_file(Pass1& p) {
  if (!open_output(p, p.outputs.prototypes, p.source.base + ".pro", CS_PrototypeTemp)) option_fatal(p, F0051);
}

}  // namespace yelta
