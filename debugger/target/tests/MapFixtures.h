// Small maps for the tests: a map written as (first, last, attribute) triples of linear
// addresses, and the target lists of the resources standing in place for one test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

#include "target/TargetResources.h"

struct MapTriple {
  DWORD first, last, attribute;
  friend bool operator==(const MapTriple&, const MapTriple&) = default;
  friend std::ostream& operator<<(std::ostream& out, const MapTriple& t) {
    return out << std::hex << "[" << t.first << "-" << t.last << ":" << t.attribute << "]";
  }
};
using MapTriples = std::vector<MapTriple>;

template <class Map>
void FillMap(Map& map, const MapTriples& triples) {
  using Node = std::remove_cvref_t<decltype(map.GetHead())>;
  using Address = decltype(Node::start);
  map.RemoveAll();
  for (const MapTriple& t : triples) map.AddTail(Node(Address(t.first), Address(t.last), t.attribute));
}

template <class Map>
MapTriples TriplesOf(const Map& map) {
  MapTriples triples;
  for (POSITION pos = map.GetHeadPosition(); pos;) {
    const auto& node = map.GetNext(pos);
    triples.push_back({node.start.GetLinear(), node.end.GetLinear(), node.attribute});
  }
  return triples;
}

// The code, data and general maps of the resources are the test's own while it lives.
struct ScopedMaps {
  CCodeMemMapCollection code;
  CDataMemMapCollection data;
  CGeneralMemMapCollection general;
  ScopedMaps(const MapTriples& codeMap, const MapTriples& dataMap, const MapTriples& generalMap) {
    FillMap(code, codeMap);
    FillMap(data, dataMap);
    FillMap(general, generalMap);
    g_pCodeMemMap = &code;
    g_pDataMemMap = &data;
    g_pGeneralMemMap = &general;
  }
  ~ScopedMaps() {
    g_pCodeMemMap = nullptr;
    g_pDataMemMap = nullptr;
    g_pGeneralMemMap = nullptr;
  }
};
