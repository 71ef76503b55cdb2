// The command ids, bar ids, timers and window messages of Ostra that the string table does
// not name (commands without a prompt of their own, the pop-ups' commands, the submenus).
#pragma once

#include "platform/ui/CmdTarget.h"
#include "platform/ui/Wnd.h"

namespace ostra::ids {

// Menu bar commands.
constexpr UINT kFileNew = 32773;
constexpr UINT kFileOpen = 32775;
constexpr UINT kFileSave = 57603;
constexpr UINT kFileSaveAs = 57604;
constexpr UINT kFileSaveAll = 32815;
constexpr UINT kFileSaveProject = 32795;
constexpr UINT kFileCloseProject = 32776;
constexpr UINT kEnvSystemPath = 32816;
constexpr UINT kEnvOther = 32817;
constexpr UINT kFilePrint = 57607;
constexpr UINT kRecentFileFirst = 57616;
constexpr UINT kRecentFileLast = 57631;
constexpr UINT kRecentProjectFirst = 32840;
constexpr UINT kRecentProjectLast = 32855;
constexpr UINT kEditUndo = 57643;
constexpr UINT kEditCut = 57635;
constexpr UINT kEditCopy = 57634;
constexpr UINT kEditPaste = 57637;
constexpr UINT kEditClear = 57632;
constexpr UINT kEditSelectAll = 57642;
constexpr UINT kEditFind = 57636;
constexpr UINT kEditFindNext = 57640;
constexpr UINT kEditReplace = 57641;
constexpr UINT kEditJumpLine = 32824;
constexpr UINT kViewProject = 32778;
constexpr UINT kViewOutput = 32792;
constexpr UINT kProjectAddFile = 32793;
constexpr UINT kProjectBuild = 32825;
constexpr UINT kProjectRebuild = 32826;
constexpr UINT kProjectBuildSelected = 32827;
constexpr UINT kProjectCancelBuild = 32828;
constexpr UINT kProjectClean = 32829;
constexpr UINT kProjectDebug = 32830;
constexpr UINT kOptionsCompiler = 32832;
constexpr UINT kOptionsTarget = 32833;
constexpr UINT kWindowCloseAll = 32790;
constexpr UINT kCloseActive = 32803;  // Ctrl+W

// The Settings submenu of the tree's pop-up: option sets from 32900 on.
constexpr UINT kSetMenuFirst = 32900;
constexpr UINT kSetMenuLast = 32999;

// Commands of the pop-ups (the output window's 163, the project window's 165).
constexpr UINT kDock = 32771;
constexpr UINT kOutputCopy = 32801;
constexpr UINT kOutputJump = 32860;
constexpr UINT kOutputClear = 32798;
constexpr UINT kOutputSave = 32799;
constexpr UINT kOutputHide = 32796;
constexpr UINT kTreeBuild = 32804;
constexpr UINT kTreeOpen = 32862;
constexpr UINT kTreeAdd = 32807;
constexpr UINT kTreeDelete = 32806;
constexpr UINT kTreeLibrarySettings = 32802;
constexpr UINT kTreeHide = 32797;
constexpr UINT kTreeProperties = 32861;
constexpr UINT kMenuOutputPopup = 163;
constexpr UINT kMenuTreePopup = 165;

// The main frame's resources and its status bar's line pane.
constexpr UINT kMainFrame = 128;
constexpr UINT kLinePane = 59143;

// The registered messages of the original, messages of our own here.
constexpr UINT WM_OSTRA_BUILD_END = WM_APP + 0x100;
constexpr UINT WM_OSTRA_ACTIVE_APP = WM_APP + 0x101;

// The frame's timer that takes the build's output while a build runs.
constexpr UINT_PTR kBuildPollTimer = 0x0B01;
constexpr UINT kBuildPollMs = 50;
// The frame's timer that looks whether the program was asked to end (SIGTERM, SIGINT).
constexpr UINT_PTR kEndRequestTimer = 0x0B02;
constexpr UINT kEndRequestMs = 200;

}  // namespace ostra::ids
