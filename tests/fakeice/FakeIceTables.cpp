// The features of the scripted emulator: each adds its command table here.
#include "FakeIce.h"
#include "FakeIceConnection.h"
#include "FakeIceRegisters.h"

std::span<const FakeCommandTable> FakeIceTables() {
  static const FakeCommandTable tables[] = {
      FakeConnectionCommands(),
      FakeRegisterCommands(),
  };
  return tables;
}
