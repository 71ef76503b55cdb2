#include "SaverFixture.h"

#include <set>

#include "target/TargetConnection.h"

SaverFixture::SaverFixture() {
  std::filesystem::create_directory(dir / "out");
  g_dwCodeEnd = 0xFFFFF;
}

SaverFixture::~SaverFixture() { g_dwCodeEnd = 0; }

std::string SaverFixture::outEntries() const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) names.insert(entry.path().filename());
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
  return all;
}

void SaverFixture::fillTarget(FakeProgramMemory& memory, DWORD first, DWORD last) {
  for (DWORD a = first; a <= last; ++a) memory.target[a] = static_cast<BYTE>(a);
}
