// The bytes written to the emulator's code, general or data memory but not yet sent, one
// entry per address in order of first write, and the real-time RAM watch list: the data
// addresses the emulator samples while the program runs.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/afx/CList.h"
#include "target/TargetCommand.h"

template <class Address>
struct CChangeMemoryNode {
  CChangeMemoryNode() = default;
  CChangeMemoryNode(const Address& address, BYTE value) : m_Address(address), m_nValue(value) {}
  Address m_Address;
  BYTE m_nValue = 0;
};
using CChangeCodeMemoryNode = CChangeMemoryNode<CCodeAddress>;
using CChangeGeneralMemoryNode = CChangeMemoryNode<CGeneralAddress>;
using CChangeDataMemoryNode = CChangeMemoryNode<CDataAddress>;

// The memory objects flush a list with the plain list operations; the removals below
// keep the index of addresses with the list.
template <class Address>
class CChangeMemoryCollection : public CList<CChangeMemoryNode<Address>> {
  using Node = CChangeMemoryNode<Address>;
  using List = CList<Node>;

 public:
  CChangeMemoryCollection() = default;
  // The index holds positions of this list's own nodes.
  CChangeMemoryCollection(const CChangeMemoryCollection&) = delete;
  CChangeMemoryCollection& operator=(const CChangeMemoryCollection&) = delete;

  // An address outside the device definition's area of the space is refused with
  // message 7002 (FALSE); a recorded address takes the new value where it stands.
  bool Record(const Node& entry);

  Node RemoveHead() { return forget(List::RemoveHead()); }
  Node RemoveTail() { return forget(List::RemoveTail()); }
  void RemoveAt(POSITION pos) {
    forget(this->GetAt(pos));
    List::RemoveAt(pos);
  }
  void RemoveAll() {
    m_Index.clear();
    List::RemoveAll();
  }

 private:
  static uint64_t key(const Address& a) { return uint64_t{a.m_nSegment} << 32 | a.m_dwOffset; }
  const Node& forget(const Node& node) {
    m_Index.erase(key(node.m_Address));
    return node;
  }
  std::unordered_map<uint64_t, POSITION> m_Index;
};

class CChangeCodeMemoryCollection : public CChangeMemoryCollection<CCodeAddress> {};
class CChangeGeneralMemoryCollection : public CChangeMemoryCollection<CGeneralAddress> {};
class CChangeDataMemoryCollection : public CChangeMemoryCollection<CDataAddress> {};

// One sampled item; equal when the linear addresses and the width codes are.
struct CWatchRamNode {
  CWatchRamNode() = default;
  CWatchRamNode(DWORD bufferOffset, const CDataAddress& address, DWORD widthCode)
      : m_dwBufferOffset(bufferOffset), m_Address(address), m_nWidthCode(widthCode) {}
  friend bool operator==(const CWatchRamNode& a, const CWatchRamNode& b) {
    return a.m_Address.GetLinear() == b.m_Address.GetLinear() && a.m_nWidthCode == b.m_nWidthCode;
  }

  DWORD m_dwBufferOffset = 0;  // where the item's bytes lie in the sampled RAM data
  CDataAddress m_Address;
  DWORD m_nWidthCode = 0;  // 0 four bytes, 1 two, 2 one
};

class CWatchRamCollection : public CList<CWatchRamNode> {
 public:
  // Adds the entry or replaces the one of the same buffer offset, within the emulator's
  // capacity (message 7110 beyond it).
  void AddOrReplace(const CWatchRamNode& entry);
  // Sends the list: on the simulator it becomes the watch table that the real-time reads
  // use; the emulator first forgets its old list.
  void WriteToTarget();

  CTargetCommand m_Command;
};

// The simulator's watch table.
struct SimWatchRamEntry {
  WORD wBufferOffset = 0;
  BYTE byWidthCode = 0;
  DWORD dwAddress = 0;  // linear data address
};
extern SimWatchRamEntry* g_pSimWatchRam;
extern BYTE g_nSimWatchRamCount;
// Releases the table (with the target resources).
void FreeSimWatchRam();
