// What a test of the target command layer stands on: a fresh application object without
// a display (the scripted user-interface service answers), the scripted emulator behind
// the USB device, and the layer's process-wide state as at program start. One bench per
// test, or per row of a table; it insists that the emulator heard no command it does not
// know and no malformed request.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FakeIce.h"
#include "FakeIceConnection.h"
#include "FakeIceRegisters.h"
#include "Gamtel.h"
#include "target/CacheMarks.h"
#include "target/ChangeLists.h"
#include "target/DeviceAreas.h"
#include "target/RegisterCommand.h"
#include "target/TargetConnection.h"

// Every mark of the layer, in CacheMarks.h's order.
std::vector<BOOL> CacheMarkValues();

struct TargetBench {
  AppFixture f;
  ScopedEnv runtime;  // the USB device lock of kinds 5 and 6 is the bench's own
  FakeIce ice;
  std::unique_ptr<CTargetConnection> connection;

  explicit TargetBench(int kind = 7);
  ~TargetBench();

  CNqBaseApp& app() { return *f.app; }
  // g_pGamtel over USB to the scripted emulator, without the connection set-up.
  void useEmulator(int kind);
  // The connection set-up to the scripted emulator over USB.
  bool connectUsb(int kind, int debugMode = 0);
  // The texts of the message boxes shown so far.
  std::vector<std::string> boxTexts() const;
  std::string text(UINT id) const { return f.app->LoadResourceString(id).str(); }
};
