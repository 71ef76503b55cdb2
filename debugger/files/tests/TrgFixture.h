// An application for one target information test: AppFixture's private folder as the
// program folder (or a "bin" folder inside it), the chip fixtures of tests/chips/trg/
// copied in by name or written from a text, the target layer's area lists of its own
// (with the simulator's map set-up counted), and a dump of everything a reading sets.
#pragma once

#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "TargetLists.h"

struct TrgFixture : AppFixture {
  TrgFixture() { ScopedTargetLists::CountSimulatorMaps(*app); }
  ScopedTargetLists lists;

  // Copies a fixture into a folder of the private one ("" the program folder).
  void place(const std::string& fixture, const std::string& as, const std::string& folder = "") const;
  void write(const std::string& name, const std::string& text) const;
  // The program folder becomes dir/bin/ (for the searches beside and above it).
  void useBinFolder();
  void setTrgPath(const std::string& value) const;

  using AppFixture::read;
  // Reads the target information of chip `chip` for a kind and debug mode.
  BOOL read(const char* chip, int kind, int debugMode = 0, bool simDescPass = false);
  // Every message box shown, texts separated by " | ".
  std::string messages() const;
};

// The flags, settings, maps, attribute sets, SFR areas and ranges, ROM window, EEPROM
// ranges and step-in lists, one line each.
std::string DumpTargetInfo(const CNqBaseApp& app);
