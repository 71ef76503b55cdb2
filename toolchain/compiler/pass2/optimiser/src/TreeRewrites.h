// The rewrites of a function's trees between the intermediate-level optimiser and code
// selection, run at every option set: arithmetic that C does in int or long is done in
// bytes where the result allows it (byte products, quotients and shifts under a
// truncation, byte compares of widened bytes, the square of a byte), conversions of
// relations become byte conversions, and zero terms go. Each of the five walks visits
// every operator node once, children first; the use counts are recounted at the end.
#pragma once

namespace yorva {

struct Pass2;

void rewrite_trees_for_selection(Pass2& p);

}  // namespace yorva
