// The records of the absolute file that the linker makes itself, and the one writer of
// records to it: a short write is fatal error 20.
#pragma once

#include "objtools/ObjectRecord.h"

namespace trel {

struct Link;

void write_record(Link& link, const objtools::RecordBuilder& record);

void write_abs_header(Link& link);
void write_memory_definition(Link& link);
void write_overlay_records(Link& link);
void write_abs_end(Link& link);

}  // namespace trel
