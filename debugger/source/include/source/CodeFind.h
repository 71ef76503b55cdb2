// Find in the code windows: the request a Find dialog confirms, matching in one piece of
// a line, and the walk over the window's lines that both windows run. A search keeps the
// hit column and the hit line's text, so that the next search goes on in the same line
// after (forward) or before (backward) the last hit; only a line without a hit is read
// afresh. The walk stops where it began, so the start of the line it began on is never
// looked at again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Edit > Find (Ctrl+F), find next (F3) and find previous (Shift+F3).
constexpr UINT kEditFindCommand = 57636;
constexpr UINT kFindNextCommand = 32785;
constexpr UINT kFindPreviousCommand = 33047;

struct FindRequest {
  CString text;
  BOOL bWholeWord = 1;
  BOOL bMatchCase = 1;
  int nDirection = 1;  // 1 forward ("Find Next"), 0 backward ("Find Previous")
};

// The first whole-word occurrence of word in text at or after start; -1 when none.
int FindWholeWord(const std::string& text, const std::string& word, int start);
// Neither neighbour of the occurrence at pos (within the text) is a word character.
bool IsWholeWordAt(const std::string& text, int pos, int length);
// The occurrence of the request's text in the piece by its flags: the first one forward,
// the last one backward; -1 when none.
int FindInPiece(const std::string& piece, const FindRequest& request, bool backward);

// Where a search stands in a window: the last hit's column (-1: none) and its line.
struct FindHitState {
  int column = -1;
  CString line;
};

enum class FindOutcome { Found, NotFound, Cancelled };

// What a window gives the walk. Positions are the window's own (a line index, a linear
// code address); step goes one line on in the search's direction, wrapping at the ends.
struct FindLines {
  std::function<CString(DWORD)> text;
  std::function<DWORD(DWORD)> step;
  // Asked before each line; true ends the walk as cancelled.
  std::function<bool()> cancelled;
};

struct FindHit {
  DWORD position = 0;
  CString matched;  // as the line shows it unless the case must match
};

// F3 and Shift+F3: the stored request searched once in the direction (1 next, 0
// previous), then its own direction again; nothing while it has no text.
void SearchInDirection(FindRequest& request, int direction, const std::function<void()>& search);

// Edit > Find's rule in both windows: the target neither runs nor steps, the application
// is not busy, no macro runs (and no disassembly search is under way).
bool FindAllowed(const class CNqBaseApp& app);

// The walk from the position; the state's column and line follow each hit and are reset
// on each line without one.
FindOutcome RunLineSearch(const FindRequest& request, DWORD start, FindHitState& state, const FindLines& lines,
                          FindHit* hit);

// --- The search histories of the Find dialogs in the settings profile, newest first.
constexpr int kSearchHistoryLimit = 100;
constexpr const char* kSourceSearchSection = "SourceSearchHistory";
constexpr const char* kDasmSearchSection = "SearchHistory";
// The entries of the section up to the first empty one, at most the limit.
std::vector<CString> ReadSearchHistory(const char* section);
// The text at the top, its earlier place (an exact match) removed.
void PutOnTopOfHistory(std::vector<CString>& entries, const CString& text);
// The first entries, at most the limit, under "SearchText0" upwards.
void WriteSearchHistory(const char* section, const std::vector<CString>& entries);
