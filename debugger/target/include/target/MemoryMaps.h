// The three memory maps of the target (code, data, and the general memory of the
// physical segments 1 and higher): each an ordered list of address ranges with one
// memory-area attribute each, exchanged with the target as a whole and edited range by
// range. SetRange keeps a map sorted, without overlaps or gaps, and with no two
// neighbours of one attribute; a map read from the target is kept as the target gave it.
//
// The outcome of the last exchange is the status of the map's command object (m_Command).
#pragma once

#include "platform/afx/CList.h"
#include "target/AddressRanges.h"
#include "target/TargetCommand.h"

template <class Node>
class CMemMapCollection : public CList<Node, const Node&> {
 public:
  CMemMapCollection() = default;
  CMemMapCollection(const CMemMapCollection&) = delete;
  CMemMapCollection& operator=(const CMemMapCollection&) = delete;

  // Replaces the list by the target's map. A failed exchange, or a reply of more ranges
  // than the read holds (16 from the simulator; 16, 256 or 512 from an emulator), leaves
  // the list empty and the status set. A target that reports no range gives one: the
  // device definition's area of the space, N/A.
  void ReadFromTarget();
  // Sends the whole list; the list does not change.
  void WriteToTarget();
  // Gives the range's addresses its attribute; a range that neither touches nor overlaps
  // the covered span, or whose start lies above its end, changes nothing.
  void SetRange(Node range);
  // Joins each node with a successor of the same attribute.
  void MergeEqualNeighbours() { mergeNeighbours(false); }

  CTargetCommand m_Command;

 protected:
  void mergeNeighbours(bool adjacentOnly);

 private:
  using Address = decltype(Node::start);
  using List = CList<Node, const Node&>;
  void setWithinOneNode(POSITION at, const Node& range);
  void setAcrossNodes(POSITION first, POSITION last, const Node& range);
  void setBeyondSpan(POSITION first, POSITION last, const Node& range);
  POSITION findContaining(const Address& address) const;
};

class CCodeMemMapCollection : public CMemMapCollection<CCodeMemMapNode> {};
class CDataMemMapCollection : public CMemMapCollection<CDataMemMapNode> {};
class CGeneralMemMapCollection : public CMemMapCollection<CGeneralMemMapNode> {
 public:
  // Joins neighbours of one attribute only where the first ends right before the second
  // starts (the instruction-executed marks collect ranges with gaps between them).
  void MergeAdjacentEqual() { mergeNeighbours(true); }
};

// Whether a range of the code map, or of the general map, holds the address with an
// attribute from which no code runs. An address that no range holds is not outside.
bool LiesInNonCodeRange(const CCodeAddress& address);

// The ends of the usable spaces recomputed from the three maps: g_dwCodeMapEnd (the code
// map's last range from which code runs), g_dwCodeEnd and g_dwGeneralMapEnd (the
// physical-segment map's, at most 0FFFFFH, else the code map's) and g_dwDataMapEnd (the
// data map's last range other than N/A).
void UpdateMapEnds();
// The data map's end as it stands now (what UpdateMapEnds puts in g_dwDataMapEnd): the
// end of its last range other than N/A, 0 without a map.
DWORD DataMapLastAddress();
