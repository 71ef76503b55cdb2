/*
 * Keeps trace records in a fixed ring and translates between slots, where records lie, and record
 * numbers, which count from the oldest. Writing moves the position and sets the wrap flag; reading
 * and searching derive the oldest record from those two. Each search goes through a table that
 * says how to extract a field, so a new searchable field needs only a new row.
 */
#include "grisk/TraceRing.h"

#include <new>

#include "simulator/DbgApi.h"

namespace grisk {

namespace {

using sim::kTraceRecords;

// The value a search compares: the field AND the search mask AND the field's own width.
struct FieldRule {
  uint16_t code;
  uint32_t (*get)(const TRMEM&);
  uint32_t width;
};

// Flag rows shift their bit down and keep only that one, so a search for a flag compares with 0 or
// 1. A psw of 0x83 gives 1 for kFieldPswC and 3 for kFieldPswELevel.
const FieldRule kFieldRules[] = {
    {sim::kFieldInstructionAddress, [](const TRMEM& r) { return r.instructionAddress; }, 0xFFFFFFFF},
    {sim::kFieldDataAddress, [](const TRMEM& r) { return r.dataAddress; }, 0xFFFFFFFF},
    {sim::kFieldData, [](const TRMEM& r) { return uint32_t{r.data}; }, 0xFFFFFFFF},
    {sim::kFieldPsw, [](const TRMEM& r) { return uint32_t{r.psw}; }, 0xFFFFFFFF},
    {sim::kFieldPswC, [](const TRMEM& r) { return uint32_t{r.psw} >> 7; }, 1},
    {sim::kFieldPswZ, [](const TRMEM& r) { return uint32_t{r.psw} >> 6; }, 1},
    {sim::kFieldPswS, [](const TRMEM& r) { return uint32_t{r.psw} >> 5; }, 1},
    {sim::kFieldPswOV, [](const TRMEM& r) { return uint32_t{r.psw} >> 4; }, 1},
    {sim::kFieldPswMIE, [](const TRMEM& r) { return uint32_t{r.psw} >> 3; }, 1},
    {sim::kFieldPswHC, [](const TRMEM& r) { return uint32_t{r.psw} >> 2; }, 1},
    {sim::kFieldPswELevel, [](const TRMEM& r) { return uint32_t{r.psw}; }, 3},
    {sim::kFieldDataWord, [](const TRMEM& r) { return uint32_t{r.dataWord}; }, 0xFFFFFFFF},
};

const FieldRule* ruleOf(uint16_t code) {
  for (const FieldRule& rule : kFieldRules)
    if (rule.code == code) return &rule;
  return nullptr;
}

// Field by field: the reserved bytes of a slot stay 0.
void copyFields(TRMEM& to, const TRMEM& from) {
  to.instructionAddress = from.instructionAddress;
  to.psw = from.psw;
  to.dataAddress = from.dataAddress;
  to.data = from.data;
  to.dataWord = from.dataWord;
  to.zero = from.zero;
  to.access = from.access;
  to.cycleFlags = from.cycleFlags;
}

}  // namespace

// calloc() zeroes the slots, which is what makes the reserved bytes start at 0, and it pairs with
// the free() in FreeSlots.
CTraceRing::CTraceRing() : m_slots(static_cast<TRMEM*>(std::calloc(kTraceRecords, sizeof(TRMEM)))) {
  if (!m_slots) throw std::bad_alloc();
}

int32_t CTraceRing::Write(uint32_t position, uint16_t count, uint16_t* written, const TRMEM* records) {
  if (position >= kTraceRecords || count == 0 || !written || !records) {
    if (written) *written = 0;
    return -1;
  }
  for (uint16_t i = 0; i < count; ++i) {
    copyFields(m_slots[position], records[i]);
    // Filling the last slot already counts as a wrap. Two records written from 0x3FFFF go to slots
    // 0x3FFFF and 0 and leave the position at 1.
    if (++position == kTraceRecords) {
      position = 0;
      m_wrapped = 1;
    }
  }
  m_position = position;
  *written = count;
  return 0;
}

int32_t CTraceRing::Read(uint32_t first, uint16_t count, uint16_t* read, TRMEM* records) const {
  // Before a wrap, first may equal the position, since the slot there is readable too. A refused
  // read leaves the caller's count untouched, unlike Write().
  if ((!m_wrapped && first > m_position) || count == 0 || !read || !records) return -1;
  // Positions before reduction, in 64 bits so that a large first cannot wrap round.
  uint64_t base = m_wrapped ? m_position : 0;
  // The end is inclusive, which yields the extra record. At position 3 without a wrap, a read of
  // 10 from 0 copies slots 0 to 3; at position 5 after a wrap, the end reduces to slot 5 again.
  uint64_t end = m_wrapped ? uint64_t{m_position} + kTraceRecords : m_position;
  uint16_t copied = 0;
  // After a wrap, a first beyond the end skips the loop, giving 0 records and a result of 0.
  for (uint64_t at = base + first; copied < count && at <= end; ++at)
    records[copied++] = m_slots[at % kTraceRecords];
  *read = copied;
  return 0;
}

int32_t CTraceRing::Search(uint8_t direction, uint16_t field, uint32_t value, uint32_t mask,
                           uint32_t occurrence, uint32_t* found) const {
  const FieldRule* rule = ruleOf(field);
  if ((direction != sim::kSearchOlder && direction != sim::kSearchNewer) || !found || !rule) return -1;
  // An empty ring holds no record to find, and an occurrence of 0 never matches.
  uint32_t records = m_wrapped ? kTraceRecords : m_position;
  if (records == 0 || occurrence == 0) return -1;
  uint32_t oldest = m_wrapped ? m_position : 0;
  // Adding the ring size keeps the difference from going below zero: at position 0 after a wrap
  // the newest slot is 0x3FFFF.
  uint32_t newest = (m_position + kTraceRecords - 1) % kTraceRecords;
  for (uint32_t i = 0; i < records; ++i) {
    uint32_t slot = direction == sim::kSearchOlder ? (newest + kTraceRecords - i) % kTraceRecords
                                                   : (oldest + i) % kTraceRecords;
    // The value itself is not masked, so one with bits outside the mask never matches. The
    // occurrence is counted down only on a match, because && stops before it otherwise.
    if ((rule->get(m_slots[slot]) & mask & rule->width) == value && --occurrence == 0) {
      *found = recordOfSlot(slot);
      return 0;
    }
  }
  return -1;
}

// The records stay in their slots, so Read() can still return the old contents of slot 0 after
// this.
void CTraceRing::Clear() {
  m_position = 0;
  m_wrapped = 0;
}

// The inverse of the slot arithmetic in Read(): after a wrap at position 5, slot 5 is record 0 and
// slot 4 is record 0x3FFFF.
uint32_t CTraceRing::recordOfSlot(uint32_t slot) const {
  if (!m_wrapped) return slot;
  return slot >= m_position ? slot - m_position : slot + kTraceRecords - m_position;
}

}  // namespace grisk
