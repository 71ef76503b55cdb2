// Each family of macro command bodies adds its bodies, by command code, to the table the
// driver calls.
#pragma once

#include <map>

#include "frame/MainFrame.h"

using MacroBodyTable = std::map<int, MacroBody>;

// D and DPC.
void AddRegisterBodies(MacroBodyTable& bodies);
// C and CPC.
void AddRegisterChangeBodies(MacroBodyTable& bodies);
// DCM, DDM and DGM.
void AddMemoryDisplayBodies(MacroBodyTable& bodies);
// CCM, CCMW, MCM, CDM, MDM, CGM, CGMW and MGM.
void AddMemoryChangeBodies(MacroBodyTable& bodies);
// DCC, CCC, DCV and SCV.
void AddCycleAndCoverageBodies(MacroBodyTable& bodies);
// DASM, ASM, STARTASM and ENDASM.
void AddAssemblyBodies(MacroBodyTable& bodies);
// DLOD, DSAV and SFRSAV.
void AddRamDataFileBodies(MacroBodyTable& bodies);
// COMLOG, SENDFUNC, LOAD_ICD and TST_VEXOPT.
void AddPacketAndIcdBodies(MacroBodyTable& bodies);
// FUSECLR, EETIME, SEEBIT, REEBIT, EEACCESS, DIE and RIE.
void AddEepromAndExecutedMarkBodies(MacroBodyTable& bodies);
// VERSION.
void AddVersionBody(MacroBodyTable& bodies);
// SELFTEST.
void AddSelfTestBody(MacroBodyTable& bodies);
// INB, INW, OUTB, OUTW, OUTLB, OUTLW and RTOS.
void AddPortBodies(MacroBodyTable& bodies);
// DSM, CSM and VSM.
void AddSystemMemoryBodies(MacroBodyTable& bodies);
// VAMRO_T_EN, VAMRO_T_DS and VAMRO_T_1 to VAMRO_T_9.
void AddEmulatorTestBodies(MacroBodyTable& bodies);
// PAUSE.
void AddPauseBody(MacroBodyTable& bodies);
// DSYM, CSYM, RSYM and SSYM.
void AddSymbolBodies(MacroBodyTable& bodies);
// WATCH.
void AddWatchBody(MacroBodyTable& bodies);
// DTP, RTP, DST and TIME.
void AddTracePointerStackAndTimeBodies(MacroBodyTable& bodies);
// G, STPOV and STP.
void AddRunControlBodies(MacroBodyTable& bodies);
// SBC, DBP, SBP and HBP, RBP, DBS, SRD1 and SRD2.
void AddBreakBodies(MacroBodyTable& bodies);
// MMAP, PMAP, GMAP, DSO, SSO and RSO.
void AddMapAndSyncOutBodies(MacroBodyTable& bodies);
// RST, SRC, URST, OSC and XT.
void AddResetAndClockBodies(MacroBodyTable& bodies);
// DTM, S and TRSAV.
void AddTraceListingBodies(MacroBodyTable& bodies);
