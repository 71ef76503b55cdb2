// The open windows after the Format page applied its colours and fonts, in the page's
// order: the source, disassembly, trace, watch, memory, log and SFR windows take their
// font anew and redraw in the new colours; the watch, status, register and interrupt
// windows are closed and opened again (their toggles keep their places and items).
#pragma once

class CNqBaseApp;

void RefreshWindowsAfterFormat(CNqBaseApp& app);

// The open windows after the Mapping page sent its maps: the memory, disassembly, SFR,
// watch, stack, source, trace, status and register windows show the target anew.
void RefreshWindowsAfterMapping();
