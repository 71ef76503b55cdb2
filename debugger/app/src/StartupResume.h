// The end of start-up's target work: a run that the last session left on the emulator
// resumed, a run found under way, or the command line's program loaded into the stopped
// target.
#pragma once

class CNqBaseApp;
class CMainFrame;

// True when the target is stopped and start-up's macro may run.
bool ResumeOrLoadAtStart(CNqBaseApp& app, CMainFrame& frame);
