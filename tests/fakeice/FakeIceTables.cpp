// The features of the scripted emulator: each adds its command table here.
#include "FakeIce.h"
#include "FakeIceConnection.h"
#include "FakeIceFlash.h"
#include "FakeIceMemory.h"
#include "FakeIceRealtime.h"
#include "FakeIceRegisters.h"
#include "FakeIceRun.h"
#include "FakeIceSettings.h"
#include "FakeIceTargetLists.h"
#include "FakeIceTrace.h"

std::span<const FakeCommandTable> FakeIceTables() {
  static const FakeCommandTable tables[] = {
      FakeConnectionCommands(),
      FakeRegisterCommands(),
      FakeTargetListCommands(),
      FakeRunCommands(),
      FakeMemoryCommands(),
      FakeRealtimeCommands(),
      FakeSettingsCommands(),
      FakeFlashCommands(),
      FakeTraceCommands(),
  };
  return tables;
}
