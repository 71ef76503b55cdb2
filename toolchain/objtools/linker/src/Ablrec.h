// The ABL file of /A: for every module of pass 2 its header, where its segment parts,
// publics, communals and externals ended up (records 0x40 to 0x46) and its relocated
// content, so that the assembler can list the module again as linked. Nothing is written
// without /A.
#pragma once

#include <cstdint>
#include <span>

namespace trel {

struct Link;

// The module's header with the linker's translator id and version, then its segment
// parts and publics.
void abl_module_start(Link& link, std::uint16_t module, std::span<const std::uint8_t> header);
// The symbols that the entries of a COMMUNAL_DEFINITION_RECORD resolved to.
void abl_communals(Link& link, std::span<const std::uint8_t> body);
// The publics or communals that the entries of an EXTERNAL_DEFINITION_RECORD resolved to.
void abl_externals(Link& link, std::uint16_t module, std::span<const std::uint8_t> body);
// A record copied as it stands: relocated content, or the module end.
void abl_copy(Link& link, std::uint8_t type, std::span<const std::uint8_t> body);

}  // namespace trel
