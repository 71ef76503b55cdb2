// Start-up's checks of the emulator and its chip once the target is connected: the
// emulator's identity against the target kind, the chip the user chose against the one
// the emulator reports, and on the on-chip debug emulators (kinds 5, 7 and 8) the
// firmware version, the chip identification, the ROM information and the flash geometry
// that the emulator is then told. Each check that refuses has shown its message and
// gives FALSE: start-up stops.
#pragma once

#include <string>

#include "platform/afx/AfxTypes.h"

class CNqBaseApp;

// The chip name as the emulator reports it: the decimal digits of the name in order,
// then its last character when that is not a digit ("M610A" gives "610A").
std::string ChipDigitsOf(const std::string& chipName);

// The emulator's code, TCD version and file, its name (written to the profile) and the
// target class.
void TakeEmulatorIdentity(CNqBaseApp& app);
// The emulator kind name against the target kind (message 7156); the hardware version.
BOOL CheckEmulatorName(CNqBaseApp& app);
// The target chip chosen again in "Select target chip" with the emulator's chip
// preselected: the name becomes the application's and the profile's "TargetMCUName".
// FALSE when the dialog was cancelled or cannot be shown.
BOOL ChooseTargetChipAgain(CNqBaseApp& app);
// The target information check, the chip chosen again while it fails.
BOOL CheckTargetInformationChoosingChip(CNqBaseApp& app);
// Kinds 2 and 3: the chip of the profile against the emulator's (message 7111), chosen
// again until they agree; a start without the settings dialog asks for the chip first.
BOOL CheckInCircuitChip(CNqBaseApp& app, BOOL dialogAsked);
// Kinds 5, 7 and 8: the firmware version's form (7185), the chip identification decoded
// and matched against the chosen chip (7111 or 7203), chosen again until they agree.
BOOL IdentifyOnChipTarget(CNqBaseApp& app);
// Kind 5: the chip attribute must be known (7187); mask ROM only warns (7184).
BOOL CheckRomInformation(CNqBaseApp& app);
// Kinds 5, 7 and 8: the flash geometry and the keep address from the chip's fields, sent
// to the emulator with the target information; on kind 5 the chip must be unlocked.
BOOL SetUpFlashGeometry(CNqBaseApp& app);
