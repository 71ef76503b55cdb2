// The line rules of an S-record file, which loading and comparing share: one S0 header
// (one of the two header texts, exactly) before any S2 record, S2 records, and the S8
// line "S804000000FB" that ends the file; an S8 line of other text is passed over, as
// are lines of other types and lines that do not begin with "S". S1 and S3 records are
// refused (7009). The end of the file
// after a header without that S8 line gives the warning 7102.
#pragma once

#include <functional>

#include "ProgramText.h"

// Walks the lines from the cursor. `pump` runs before each line (FALSE ends the walk with
// 0: a cancel); `onS2` reads one S2 record after its "S2" (FALSE ends the walk with 0).
// 1 when the file ended, 0 after a cancel or a failure with its message.
int WalkSRecordLines(CProgramText& text, const std::function<bool()>& pump, const std::function<bool()>& onS2);
