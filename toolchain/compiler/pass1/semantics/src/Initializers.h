// The walk over an initialiser against the object's type: each scalar initialiser fills
// the next scalar of the object (braces open and close levels; without braces the next
// aggregate element is entered), the rest of each braced level is zero-filled, bit-field
// members are packed into their unit, and an array without bound takes its count. Static
// objects get their data lines (StaticData.h), automatic ones one assignment per value and
// a zero-fill statement for a longer rest.
#pragma once

#include <cstdint>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;

// One type the walk meets: derivations and the record whose base type they end in.
struct InitType {
  const std::uint8_t* descriptor = nullptr;
  std::uint16_t length = 0;
  const SymbolRecord* base = nullptr;
};

enum InitShape : std::uint8_t { IS_Scalar, IS_Array, IS_Structure, IS_Union };

struct InitFrame {
  InitType type;
  std::uint8_t shape = IS_Scalar;
  std::uint16_t start = 0;        // the level's byte offset in the object
  std::uint16_t count = 0;        // elements or members; 0 for an array without bound
  std::uint16_t index = 0;        // the next one
  std::uint16_t element_size = 0;
  bool braced = false;
};

struct InitializerWalk {
  SymbolRecord* object = nullptr;
  std::vector<InitFrame> frames;
  bool active = false;
  bool failed = false;             // an error: the rest is parsed, nothing written
  bool root_opened = false;        // the outermost brace was read
  std::uint16_t offset = 0;        // automatic objects: the bytes reached
  std::uint16_t captured = 0;      // elements of a const object captured so far
  // The bit-field unit being packed.
  bool bits_pending = false;
  std::uint16_t bits = 0;
  std::uint16_t bits_offset = 0;
  bool bits_char = false;
};

// At "=" of an init-declarator (s null when the declaration was dropped) and after its
// initialiser.
void begin_initializer(Pass1& p, SymbolRecord* s, bool already_defined);
void end_initializer(Pass1& p);
// Inside the initialiser of a static object (no const object is folded there).
bool in_static_initializer(const Pass1& p);

}  // namespace yelta
