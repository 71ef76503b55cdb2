// The steps of the target information reader, each on the file read once. Each
// returns FALSE after it has shown a message.
#pragma once

#include <optional>
#include <string>

#include "TrgValues.h"

// Finds a file of the target information (the .TRG file or a segment-list file) by
// name: beside the program, in the folder of the user's TrgPath value, then in the
// program's "../Trg/" folder, without regard to case. `lastTried` takes the last path
// looked at.
std::optional<std::string> FindTrgFile(const CNqBaseApp& app, const std::string& name, std::string& lastTried);

BOOL ReadFunctionFlags(const CTrgValues& trg);
BOOL ReadQovSection(const CTrgValues& trg);
void ReadMemoryModel(const CTrgValues& trg);
BOOL ReadTargetAreaSections(const CTrgValues& trg);
void ReadStepInLibraries(const CTrgValues& trg);
void ReadCoreFamily(const CTrgValues& trg);
BOOL ReadSimulatorSection(const CTrgValues& trg);
