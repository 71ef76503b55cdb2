// The features of the scripted emulator: each adds its command table here.
#include "FakeIce.h"
#include "FakeIceConnection.h"
#include "FakeIceMemory.h"
#include "FakeIceRegisters.h"
#include "FakeIceTargetLists.h"

std::span<const FakeCommandTable> FakeIceTables() {
  static const FakeCommandTable tables[] = {
      FakeConnectionCommands(),
      FakeMemoryCommands(),
      FakeRegisterCommands(),
      FakeTargetListCommands(),
  };
  return tables;
}
