// The virtual registers of a function and the operations that bind them to J5 registers.
// Every register candidate, the return value, each register argument and every temporary
// of code selection has a number: table 30 holds one 32-bit entry per number (its bound
// register and its part structure), table 29 its live range in the block being allocated.
// Numbers: 1-2 the return value, 3-6 the register arguments, 7-10 their copies, 11 up to
// the variable register limit the variables' own registers, then the fixed registers
// (one per physical register, always bound to it), then the temporaries.
//
// The chooser tries, in order: a free register of the allowed set (`allowed_registers`,
// which also records who occupies each register over the range), the choice order of
// `pick_register`, and when none is free the cheapest occupied one (`cheapest_register`),
// whose conflicts `claim_register` resolves by spilling the occupant or the register.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "PhysicalRegisters.h"

namespace yorva {

struct Pass2;
struct OperandTreeNode;
struct TargetInsn;

// A register table entry.
constexpr std::uint32_t kEntryRegister = 0xFF;
constexpr std::uint32_t kEntryUnavailable = (1u << 8) | (1u << 10);
constexpr std::uint32_t kEntrySpilled = 1u << 9;
constexpr unsigned kEntryPartsShift = 11;
constexpr std::uint32_t kEntryPartsMask = 0xFu << kEntryPartsShift;
constexpr std::uint32_t kEntryContinuation = 1u << 15;

constexpr std::uint16_t kReturnRegister = 1;
constexpr std::uint16_t kFirstVariableRegister = 11;

struct RegisterRange {
  std::uint16_t owner;       // the variable it holds, 0 for temporaries
  std::uint16_t first_pos;   // 0: not used yet in the block
  std::uint16_t last_pos;
  std::uint16_t cls;         // RegisterClass
  std::uint16_t uses;
  std::uint16_t spill_from;  // 0: not spilled; the frame slot once spilled entirely
  std::uint16_t second_pos;  // the end of the first run of writes
  std::uint16_t spilled;     // 1: the whole range is spilled
  std::uint16_t done;        // a spill decision or a pinned argument is recorded
  std::uint16_t links;       // its copy partners (a link number plus one)
  std::uint8_t fixed;        // stands for one physical register
};

struct ArgumentSlot {
  const char* name;
  std::uint8_t kind;         // 1, 2, 4, 8 for a0 .. a3
  std::uint16_t size;
};

struct Occupancy {
  std::uint16_t max_first, max_last, min_first;
  std::uint16_t dominant_class;
  std::uint16_t weight;
  std::vector<std::uint16_t> occupants;
};

struct RegisterLink {
  std::uint16_t number;
  std::uint16_t next;        // plus one, 0 ends
};

struct RegisterState {
  RegisterMask fixed_use = 0;  // kept for the argument copies
  RegisterMask used = 0;       // every register bound in the function
  std::array<std::uint16_t, kPhysicalRegisters> fixed{};
  std::uint16_t variable_register_limit = 1;
  std::array<ArgumentSlot, 4> argument_slots{};
  std::uint16_t argument_bytes = 0;
  std::vector<std::uint16_t> register_arguments;  // variables
  std::array<Occupancy, 32> occupancy;
  std::uint16_t occupied_for = 0;  // the register whose range the occupancy was worked out for
  std::vector<RegisterLink> links;
  std::uint16_t free_links = 0;
  // The block being allocated, by its two markers in the target list.
  std::uint16_t block_start = 0, block_end = 0;
  // Look-ups that spare walks over the whole block, while its instructions and ranges
  // stand as numbered (the first choice of every range): `indexed` tells.
  bool indexed = false;
  std::vector<std::uint16_t> at_position;  // the real instruction at each position, 0 none
  std::vector<std::uint16_t> by_first;     // the short ranges, by first position
  std::vector<std::uint16_t> long_ranges;  // the ranges longer than kShortRange, rising
};

// A range over at most this many positions is short.
constexpr std::uint16_t kShortRange = 32;

// The class table.
unsigned class_width(unsigned cls);          // 8, 16 or 32
PhysicalRegister class_initial_register(unsigned cls);
std::uint16_t class_priority(unsigned cls);
std::uint16_t class_byte_class(unsigned cls);
bool is_byte_class(unsigned cls);
bool is_long_class(unsigned cls);
RegisterMask class_width_mask(unsigned cls);
// The register a register argument's class pins it to (r0-r3, er0, er2, xr0), else none.
PhysicalRegister pinned_register(unsigned cls);

void start_register_allocation(Pass2& p);
void assign_variable_registers(Pass2& p);
std::uint16_t register_class_of(Pass2& p, std::uint16_t v);

std::uint16_t register_count(Pass2& p);
std::uint32_t& register_entry(Pass2& p, std::uint16_t reg);
RegisterRange* register_range(Pass2& p, std::uint16_t reg);
unsigned physical_register_of(Pass2& p, std::uint16_t reg);
void set_physical_register(Pass2& p, std::uint16_t reg, unsigned phys);
bool is_variable_register(Pass2& p, std::uint16_t reg);
bool is_virtual_register(Pass2& p, std::uint16_t reg);

std::uint16_t fixed_register(Pass2& p, unsigned phys);
std::uint16_t new_registers(Pass2& p, unsigned n, std::uint16_t cls);
std::uint16_t new_temp_register(Pass2& p, std::uint16_t cls);
void ensure_home_register(Pass2& p, unsigned n, std::uint16_t cls, OperandTreeNode* node);
// The n-th available part of a register, 0 when it has none.
std::uint16_t register_part(Pass2& p, std::uint16_t reg, unsigned n);
// The physical register that part `part` (PI_LowWord, PI_Byte0, ...) of phys names, as a
// register of its own: a word or byte of an XR, a byte of an ER; phys itself for the whole.
unsigned part_register(unsigned phys, unsigned part);

// Mode 1 records argument "a<n>" of `size` bytes; mode 0 gives the register that holds it.
PhysicalRegister argument_register(Pass2& p, const char* name, std::uint16_t size, int mode);
PhysicalRegister argument_copy_register(Pass2& p, unsigned n);

void note_register_use(Pass2& p, std::uint16_t reg, std::uint16_t pos);
bool ranges_overlap(const RegisterRange& a, const RegisterRange& b);
// The real instruction at a position of the block being allocated, or null.
TargetInsn* instruction_at(Pass2& p, std::uint16_t pos);
// The next or previous real instruction inside the block being allocated, or null.
TargetInsn* next_in_block(Pass2& p, const TargetInsn* r);
TargetInsn* prev_in_block(Pass2& p, const TargetInsn* r);
unsigned count_register_uses(Pass2& p, std::uint16_t reg, std::uint16_t from_pos, std::uint16_t to_pos);

// Builds and drops the look-ups of RegisterState for the block being allocated.
void index_block(Pass2& p);
void drop_block_index(Pass2& p);
RegisterMask allowed_registers(Pass2& p, std::uint16_t reg);
PhysicalRegister pick_register(RegisterMask mask);
PhysicalRegister cheapest_register(Pass2& p, RegisterMask class_mask, std::uint16_t max_class, std::uint16_t max_weight);
PhysicalRegister claim_register(Pass2& p, std::uint16_t reg, unsigned phys);
void bind_register(Pass2& p, std::uint16_t reg, unsigned phys);

void add_register_link(Pass2& p, std::uint16_t reg, std::uint16_t number);
void free_register_links(Pass2& p, std::uint16_t reg);
void free_all_register_links(Pass2& p);
// The partners linked to a register, in link order.
std::vector<std::uint16_t> register_links(Pass2& p, std::uint16_t reg);

}  // namespace yorva
