// The records of the open windows. Writing walks the child frames of the main window from
// the bottom of the stacking order to the top and asks each view whose run-time class
// name the table lists to write its own record. Reading decodes each record whole first;
// once the file decoded, the windows open in file order, so the last one ends on top.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "project/ProjectFormat.h"

class CNqBaseApp;
class CMDIFrameWnd;

namespace project {

// The view classes whose windows the project keeps, in the order they are compared.
constexpr std::array<const char*, 19> kProjectViewClasses = {
    "CCodeView",        "CDataView",          "CGeneralView",
    "CDasmView",        "CSourceView",        "CSfrView",
    "CRegDialogView",   "CRegDialogView2",    "CStatusDialogView",
    "CStatusDialogViewAshling", "CStatusDialogViewSim", "CStatusDialogViewPvW27ICE",
    "CWatchMainView",   "CLogView",           "CTraceView",
    "CTraceViewSim",    "CStackView",         "CInterruptDialogView",
    "CRealTimeRamView"};

// The index of the class name in the table, or -1 (the names compare exactly).
int ProjectViewClassIndex(const char* className);

struct WindowWalk {
  std::vector<BYTE> bytes;      // the records, framed, bottom window first
  bool watchWritten = false;    // the watch window wrote its record
  std::string failure;          // set when a view's writer refused
};
// Walks the main frame's child frames; a view of an unknown class is passed over, and a
// writer's result other than 1 ends the walk with the failure named.
WindowWalk WriteWindowRecords(CMDIFrameWnd* mainFrame);

// Whether the type is a window's record (the watch records are apart).
bool IsWindowRecord(BYTE type);

// What a record reader hands on: applied once the whole file decoded.
using RecordApply = std::function<void(CNqBaseApp&)>;
struct RecordRefusal {
  std::size_t offset = 0;
  std::string what;
};
// Decodes one window record of the version; false (the refusal filled) for a record cut
// short or one whose values the application cannot hold.
bool DecodeWindowRecord(const Record& record, WORD version, RecordApply* apply, RecordRefusal* refusal);

// The memory window's display word of files before 0x0210: bit 3 gave 8 bytes per row
// (clear: 16), the format sat in bits 0 to 2.
DWORD ConvertOldDisplayMode(DWORD word);

}  // namespace project
