// General branches GJMP and GBcond: the assembler chooses between the one-word relative
// form and the far form. Without /G the choice is made at the statement from what is
// known there. With /G pass 1 records every branch, label and area boundary of each code
// segment as a branch point, the optimiser decides the forms between the passes and moves
// the labels, and pass 2 takes the decided forms in source order.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kasmo {

struct Asm;
struct KeywordEntry;
struct SymbolRecord;

enum BranchPointType : std::uint8_t { BP_Branch = 0, BP_Label = 1, BP_AreaStart = 2, BP_AreaEnd = 3 };
enum BranchForm : std::uint8_t { BF_Undecided = 0, BF_Short = 1, BF_Long = 2 };

struct BranchPoint {
  std::uint8_t type = BP_Branch;
  bool forward = false;       // the target was not yet defined when the branch was read
  std::uint8_t condition = 0; // 0 GJMP, 1..14 the GB conditions
  std::uint8_t form = BF_Undecided;
  std::uint32_t optimistic = 0;   // every undecided branch short
  std::uint32_t pessimistic = 0;  // every undecided branch long
  std::uint32_t passOne = 0;      // the pass-1 address (area ends)
  std::uint32_t area = 0;
  int list = 0;
  std::uint32_t position = 0;      // in its list
  SymbolRecord* symbol = nullptr;  // the target, or the label
  std::uint32_t line = 0;
  std::uint32_t index = 0;         // statement index within a line of macro text
};

// The branch points of one code segment (a relocatable segment, or the absolute code of
// one physical segment), in source order.
struct BranchList {
  const SymbolRecord* segment = nullptr;
  std::uint32_t physSeg = 0;
  std::vector<int> points;
  std::uint32_t area = 1;
  std::uint32_t growth = 0;  // of the pessimistic addresses in the current area
  bool hasBranches = false;
};

struct GBranchState {
  std::vector<BranchPoint> points;
  std::vector<BranchList> lists;
  std::unordered_map<const SymbolRecord*, int> segmentList;  // a relocatable segment's list
  std::unordered_map<std::uint32_t, int> absoluteList;       // by physical segment
  std::unordered_map<const SymbolRecord*, int> labelPoint;
  std::vector<int> sorted;  // the branch records in source order, for pass 2
  std::size_t cursor = 0;
};

// The GJMP and GB handlers (both passes).
void dirGeneralBranch(Asm& a, const KeywordEntry& e);
// Branch points of pass 1 under /G: a label defined in a code segment, a new area (ORG,
// an absolute code segment made current) and the end of an area (ORG, a segment left).
void gbEnterLabel(Asm& a, SymbolRecord& label);
void gbStartArea(Asm& a);
void gbEndArea(Asm& a);
// Decides every branch, moves the labels and sizes the segments; then orders the branch
// records for pass 2.
void optimizeBranches(Asm& a);

}  // namespace kasmo
