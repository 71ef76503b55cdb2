// The memory maps: their exchange with the target and their editing by range.
#include "target/MemoryMaps.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "Gamtel.h"
#include "target/DeviceAreas.h"
#include "target/TargetResources.h"

namespace {

constexpr uint16_t kSimMapCapacity = 16;

// What differs between the three spaces.
template <class Node>
struct MapSpace;

template <>
struct MapSpace<CCodeMemMapNode> {
  static constexpr uint16_t kEmulatorCapacity = 16;
  static constexpr auto kEmulatorRead = &CGamtel::miomap_rd;
  static constexpr auto kEmulatorWrite = &CGamtel::miomap_wr;
  static auto simRead() { return CTargetCommand::Sim().GetMappingMIO; }
  static auto simWrite() { return CTargetCommand::Sim().SetMappingMIO; }
  static CCodeMemMapNode deviceArea() { return {GetDclCodeAreaStart(), GetDclCodeAreaEnd(), MAP_NA}; }
};

template <>
struct MapSpace<CDataMemMapNode> {
  static constexpr uint16_t kEmulatorCapacity = 256;
  static constexpr auto kEmulatorRead = &CGamtel::piomap_rd;
  static constexpr auto kEmulatorWrite = &CGamtel::piomap_wr;
  static auto simRead() { return CTargetCommand::Sim().GetMappingPIO; }
  static auto simWrite() { return CTargetCommand::Sim().SetMappingPIO; }
  static CDataMemMapNode deviceArea() { return {GetDclDataAreaStart(), GetDclDataAreaEnd(), MAP_NA}; }
};

template <>
struct MapSpace<CGeneralMemMapNode> {
  static constexpr uint16_t kEmulatorCapacity = 512;
  static constexpr auto kEmulatorRead = &CGamtel::giomap_rd;
  static constexpr auto kEmulatorWrite = &CGamtel::giomap_wr;
  static auto simRead() { return CTargetCommand::Sim().GetMappingGIO; }
  static auto simWrite() { return CTargetCommand::Sim().SetMappingGIO; }
  static CGeneralMemMapNode deviceArea() { return {g_GeneralAreaStart, g_GeneralAreaEnd, MAP_NA}; }
};

// The target's ranges, at most its read's capacity; FALSE with the status set when the
// exchange failed or the reply announced more.
template <class Space>
bool readTargetRanges(CTargetCommand& command, std::vector<MAPDATA>& ranges) {
  uint16_t count = 0;
  if (CTargetCommand::IsSimulator()) {
    uint32_t first[kSimMapCapacity] = {}, last[kSimMapCapacity] = {};
    uint8_t codes[kSimMapCapacity] = {};
    if (!command.CallSimulatorIfBound(Space::simRead(), &count, first, last, codes)) return false;
    if (count > kSimMapCapacity) return command.ReportBadReply(), false;
    for (uint16_t i = 0; i < count; ++i) ranges.push_back({first[i], last[i], codes[i]});
    return true;
  }
  ranges.resize(Space::kEmulatorCapacity);
  if (!command.CallEmulator([&](CGamtel& ice, WORD* status) {
        return (ice.*Space::kEmulatorRead)(status, &count, ranges.data(), Space::kEmulatorCapacity);
      }))
    return false;
  if (count > Space::kEmulatorCapacity) return command.ReportBadReply(), false;
  ranges.resize(count);
  return true;
}

template <class Map, class Node>
BOOL findMapRange(const Map* map, DWORD linear, DWORD* attribute, Node* range) {
  if (!map) return FALSE;
  for (POSITION pos = map->GetHeadPosition(); pos;) {
    const Node& node = map->GetNext(pos);
    if (!node.Contains(linear)) continue;
    *attribute = node.attribute;
    *range = node;
    return TRUE;
  }
  return FALSE;
}

}  // namespace

BYTE MapAttributeCode(DWORD attribute) {
  return std::has_single_bit(attribute) && attribute < (DWORD{1} << kMapAttributeCodes)
             ? static_cast<BYTE>(std::countr_zero(attribute))
             : 0;
}

BOOL CompareAddressNotLess(const CAddressValue& a, const CAddressValue& b) {
  return a.m_nSegment != b.m_nSegment ? a.m_nSegment > b.m_nSegment : a.m_dwOffset >= b.m_dwOffset;
}

template <class Node>
void CMemMapCollection<Node>::ReadFromTarget() {
  m_Command.SetStatus(TARGET_OK);
  this->RemoveAll();
  std::vector<MAPDATA> ranges;
  if (!readTargetRanges<MapSpace<Node>>(m_Command, ranges)) return;
  if (ranges.empty()) this->AddTail(MapSpace<Node>::deviceArea());
  for (const MAPDATA& r : ranges)
    this->AddTail(Node(Address(r.dwStart), Address(r.dwEnd), MapAttributeFromCode(r.byAttribute)));
}

template <class Node>
void CMemMapCollection<Node>::WriteToTarget() {
  m_Command.SetStatus(TARGET_OK);
  std::vector<MAPDATA> ranges;
  for (POSITION pos = this->GetHeadPosition(); pos;) {
    const Node& node = this->GetNext(pos);
    ranges.push_back({node.start.GetLinear(), node.end.GetLinear(), MapAttributeCode(node.attribute)});
  }
  const auto count = static_cast<uint16_t>(ranges.size());
  if (!CTargetCommand::IsSimulator()) {
    m_Command.CallEmulator([&](CGamtel& ice, WORD* status) {
      return (ice.*MapSpace<Node>::kEmulatorWrite)(count, ranges.data(), status);
    });
    return;
  }
  // The simulator takes one range at least: a map the chip does not have (no physical
  // segments) is not sent.
  if (count == 0) return;
  std::vector<uint32_t> first, last;
  std::vector<uint8_t> codes;
  for (const MAPDATA& r : ranges) first.push_back(r.dwStart), last.push_back(r.dwEnd), codes.push_back(r.byAttribute);
  m_Command.CallSimulatorIfBound(MapSpace<Node>::simWrite(), count, first.data(), last.data(), codes.data());
}

template <class Node>
POSITION CMemMapCollection<Node>::findContaining(const Address& address) const {
  for (POSITION pos = this->GetHeadPosition(); pos;) {
    POSITION here = pos;
    if (this->GetNext(pos).Contains(address.GetLinear())) return here;
  }
  return nullptr;
}

template <class Node>
void CMemMapCollection<Node>::SetRange(Node range) {
  if (range.start.GetLinear() > range.end.GetLinear()) return;
  if (this->IsEmpty()) return (void)this->AddTail(range);
  POSITION first = findContaining(range.start), last = findContaining(range.end);
  if (first && first == last)
    setWithinOneNode(first, range);
  else if (first && last)
    setAcrossNodes(first, last, range);
  else
    setBeyondSpan(first, last, range);
  MergeEqualNeighbours();
}

// The range lies in one node: the node's parts before and after it keep their attribute.
template <class Node>
void CMemMapCollection<Node>::setWithinOneNode(POSITION at, const Node& range) {
  const Node node = this->GetAt(at);
  if (node.end != range.end) {
    Address after = range.end;
    this->InsertAfter(at, Node(++after, node.end, node.attribute));
  }
  if (node.start != range.start) {
    Address before = range.start;
    this->InsertBefore(at, Node(node.start, --before, node.attribute));
  }
  this->SetAt(at, range);
}

// The range starts in one node and ends in a later one: the nodes between go, the first
// keeps what lies before the range, the last what lies after it.
template <class Node>
void CMemMapCollection<Node>::setAcrossNodes(POSITION first, POSITION last, const Node& range) {
  std::vector<POSITION> between;
  POSITION pos = first;
  for (this->GetNext(pos); pos && pos != last; this->GetNext(pos)) between.push_back(pos);
  if (!pos) return;  // a map out of order, as a target may give it: left as it is
  for (POSITION inner : between) this->RemoveAt(inner);
  const Node head = this->GetAt(first);
  if (head.start != range.start) {
    Address before = range.start;
    this->InsertBefore(first, Node(head.start, --before, head.attribute));
  }
  this->SetAt(first, range);
  Node& tail = this->GetAt(last);
  if (tail.end == range.end) return this->RemoveAt(last);
  Address after = range.end;
  tail.start = ++after;
}

// One end of the range lies outside the covered span: the span grows when the range
// touches it, is cut where the range overlaps it, and is replaced when the range covers it.
template <class Node>
void CMemMapCollection<Node>::setBeyondSpan(POSITION first, POSITION last, const Node& range) {
  const uint64_t start = range.start.GetLinear(), end = range.end.GetLinear();
  if (start >= this->GetHead().start.GetLinear()) {
    if (start == uint64_t{this->GetTail().end.GetLinear()} + 1) return (void)this->AddTail(range);
    if (!first) return;
    while (this->GetTailPosition() != first) this->RemoveTail();
    Node& node = this->GetAt(first);
    if (node.start == range.start) return this->SetAt(first, range);
    Address before = range.start;
    node.end = --before;
    this->AddTail(range);
    return;
  }
  if (end + 1 == this->GetHead().start.GetLinear()) return (void)this->AddHead(range);
  if (!last) {
    if (end > this->GetTail().end.GetLinear()) this->RemoveAll(), this->AddTail(range);
    return;
  }
  while (this->GetHeadPosition() != last) this->RemoveHead();
  Node& node = this->GetAt(last);
  if (node.end == range.end) return this->SetAt(last, range);
  Address after = range.end;
  node.start = ++after;
  this->AddHead(range);
}

template <class Node>
void CMemMapCollection<Node>::mergeNeighbours(bool adjacentOnly) {
  for (POSITION pos = this->GetHeadPosition(); pos;) {
    POSITION here = pos;
    const Node& node = this->GetNext(pos);
    if (!pos) return;
    Node& next = this->GetAt(pos);
    if (node.attribute != next.attribute) continue;
    if (adjacentOnly && uint64_t{node.end.GetLinear()} + 1 != next.start.GetLinear()) continue;
    next.start = node.start;
    this->RemoveAt(here);
  }
}

namespace {

template <class Map>
bool holdsWithNonCodeAttribute(const Map* map, DWORD linear) {
  if (!map) return false;
  for (POSITION pos = map->GetHeadPosition(); pos;) {
    const auto& node = map->GetNext(pos);
    if (node.Contains(linear) && !IsCodeExecutableAttribute(node.attribute)) return true;
  }
  return false;
}

}  // namespace

bool LiesInNonCodeRange(const CCodeAddress& address) {
  return holdsWithNonCodeAttribute(g_pCodeMemMap, address.GetLinear()) ||
         holdsWithNonCodeAttribute(g_pGeneralMemMap, address.GetLinear());
}

template class CMemMapCollection<CCodeMemMapNode>;
template class CMemMapCollection<CDataMemMapNode>;
template class CMemMapCollection<CGeneralMemMapNode>;

BOOL CTargetCommand::FindCodeMapRange(const CCodeAddress& address, DWORD* attribute, CODERANGE* range) {
  return findMapRange(g_pCodeMemMap, address.GetLinear(), attribute, range);
}
BOOL CTargetCommand::FindDataMapRange(const CDataAddress& address, DWORD* attribute, CDataMemMapNode* range) {
  return findMapRange(g_pDataMemMap, address.GetLinear(), attribute, range);
}
BOOL CTargetCommand::FindGeneralMapRange(const CGeneralAddress& address, DWORD* attribute, GENERALRANGE* range) {
  return findMapRange(g_pGeneralMemMap, address.GetLinear(), attribute, range);
}
