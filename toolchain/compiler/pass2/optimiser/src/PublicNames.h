// The file's public names, which its trailing data blocks declare: the flow passes keep a
// label among them reached, since code outside the function may jump to it.
#pragma once

namespace yorva {

struct Pass2;

// Reads them from the whole intermediate file before its first function, leaving the
// file's position as it was.
void collect_public_names(Pass2& p);

}  // namespace yorva
