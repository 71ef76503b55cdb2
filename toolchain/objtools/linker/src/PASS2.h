// Pass 2: every linked module is read again in module order and its records are written
// to the absolute file with final physical segments and addresses: content at its
// storage position with its fix-ups applied, definition records with the symbol table's
// positions, debug records at the execution position. The linker writes the header,
// the memory description, the overlay records and the end record itself.
#pragma once

namespace trel {

struct Link;

void pass2_run(Link& link);

}  // namespace trel
