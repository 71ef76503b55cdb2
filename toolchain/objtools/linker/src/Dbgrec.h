// The debug records of pass 2: assembler symbols, line numbers and C debug records are
// moved to their execution position (where overlay code runs). Each function returns the
// record to write in `out`, or false when nothing is written for it.
#pragma once

#include <cstdint>
#include <span>

#include "objtools/ObjectRecord.h"

namespace trel {

struct Link;

bool relocate_asm_debug(Link& link, std::uint16_t module, std::span<const std::uint8_t> body,
                        objtools::RecordBuilder& out);
bool relocate_c_debug(Link& link, std::uint16_t module, std::span<const std::uint8_t> body,
                      objtools::RecordBuilder& out);

}  // namespace trel
