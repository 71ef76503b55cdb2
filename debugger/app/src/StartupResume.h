// The end of start-up's target work: a run that the last session left on the emulator
// resumed, a run found under way, or the command line's program loaded into the stopped
// target.
#pragma once

class CNqBaseApp;
class CMainFrame;

// True when the target is stopped and start-up's macro may run. A program loaded here
// leaves m_bProgramLoaded set for the project read that follows; the caller clears it.
bool ResumeOrLoadAtStart(CNqBaseApp& app, CMainFrame& frame);

// The project read of a start that resumed a run which ended meanwhile: the command line's
// project as at any start, else "ProjectFile" (only a read that must stop start-up
// counts). The list the project kept is the closed run's: its exit trap undoes it. False
// when start-up must stop.
bool ReadProjectOfEndedRun(CNqBaseApp& app, CMainFrame& frame);
