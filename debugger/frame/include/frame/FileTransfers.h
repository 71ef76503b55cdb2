// The program and RAM data transfers that the File menu's commands and the macro commands
// share: the savers and the verifier over the target's memories, and the recent-file list.
#pragma once

#include "platform/afx/CString.h"

class CMainFrame;

// Program memory from start to end (linear) as Intel HEX or S-records; with `nvram` the
// NVRAM image beside it (".XNV", ".SNV"), written only after the program file was. The
// saver's result: 1 saved, -1 when a file could not be written.
int SaveProgramToFile(const CString& path, bool sRecords, unsigned flags, DWORD start, DWORD end, BOOL rangeGiven,
                      bool nvram);
// Program memory compared with such a file; the differences go to the log. -1 when the
// file did not open.
int CompareProgramWithFile(const CString& path, bool sRecords, DWORD start, DWORD end);

// A data-memory range as a RAM data file; `sfrOnly` keeps only the SFR save ranges. The
// saver's result: 1 saved, -1 when the file could not be written.
int SaveRamDataToFile(const CString& path, DWORD start, DWORD end, const CString& comment, BOOL rangeGiven,
                      bool sfrOnly);

// The path at the head of the recent-file list, and the File menu brought up to date.
void RememberRecentFile(CMainFrame& frame, const CString& path);
