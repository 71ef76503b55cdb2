// What start-up tells an on-chip debug emulator about its target, and tells it again when
// the target was powered anew: the ROM-window start, the chip's RAM byte, the keep
// address and the hardware break limit; and where the data-segment register lies (the
// device definition's SFR "DSR", or none).
#pragma once

class CNqBaseApp;

void SendTargetInformation(const CNqBaseApp& app);
void SendDataSegmentInformation();
