/*
 * Searches code text line by line, forwards or backwards, and keeps the history of searched texts.
 * RunLineSearch asks its caller for the lines and the steps between them, while FindInPiece finds
 * the first or last match in a piece of one line. Between two calls a FindHitState remembers the
 * line and column of the last hit, so that the next search goes on from there. The history is
 * stored in the application's profile, newest first.
 */
#include "source/CodeFind.h"

#include <algorithm>
#include <string>

#include "platform/ui/CWinApp.h"
#include "shell/NqBaseApp.h"

namespace {

// Bytes from 0x80 up are not word characters, so the bytes of most double-byte characters count as
// a word boundary.
bool isWordChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Only ASCII letters change: a byte of a double-byte character must stay what it is.
std::string lowered(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Gives -1 when nothing is found, also when start lies past the end of the piece.
int findFrom(const std::string& piece, const std::string& text, int start, bool wholeWord) {
  if (wholeWord) return FindWholeWord(piece, text, start);
  const size_t at = piece.find(text, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string historyKey(int index) { return "SearchText" + std::to_string(index); }

}  // namespace

// The start and the end of the text count as boundaries, so a word that fills the whole text
// matches.
bool IsWholeWordAt(const std::string& text, int pos, int length) {
  if (pos > 0 && isWordChar(static_cast<unsigned char>(text[static_cast<size_t>(pos - 1)]))) return false;
  const size_t after = static_cast<size_t>(pos + length);
  return after >= text.size() || !isWordChar(static_cast<unsigned char>(text[after]));
}

int FindWholeWord(const std::string& text, const std::string& word, int start) {
  if (word.empty()) return -1;
  // After a hit inside a longer word the search moves on by one byte only, so overlapping
  // occurrences are not missed. In "xab ab" the word "ab" is rejected at 1 and found at 4.
  for (size_t at = text.find(word, static_cast<size_t>(start)); at != std::string::npos; at = text.find(word, at + 1))
    if (IsWholeWordAt(text, static_cast<int>(at), static_cast<int>(word.size()))) return static_cast<int>(at);
  return -1;
}

int FindInPiece(const std::string& piece, const FindRequest& request, bool backward) {
  const std::string haystack = request.bMatchCase ? piece : lowered(piece);
  const std::string needle = request.bMatchCase ? request.text.str() : lowered(request.text.str());
  // An empty needle would match at once at position 0, so it is turned away first.
  if (needle.empty() || haystack.size() < needle.size()) return -1;
  // In "abab" the text "ab" is found at 0. A backward search goes on to 2, then gets -1 and
  // returns 2.
  int found = findFrom(haystack, needle, 0, request.bWholeWord);
  if (!backward) return found;
  // The last occurrence: search again after each one found.
  for (int next = found; next >= 0; next = findFrom(haystack, needle, next + 1, request.bWholeWord)) found = next;
  return found;
}

// Lends the request another direction for one search. Its own direction is put back afterwards, so
// a key that searches the other way does not change the stored choice.
void SearchInDirection(FindRequest& request, int direction, const std::function<void()>& search) {
  if (request.text.IsEmpty()) return;
  const int own = request.nDirection;
  request.nDirection = direction;
  search();
  request.nDirection = own;
}

// m_bFinding is tested too, so a search cannot be started while another is under way.
bool FindAllowed(const CNqBaseApp& app) {
  return !app.m_bRunning && !app.m_bStepping && !app.m_bBusy && !app.m_bMacroRunning && !app.m_bFinding;
}

// A column of -1 means that the line is still to be fetched and searched whole; any other value is
// the place of the last hit, and only the rest of that line is searched. The search ends without a
// hit when the steps lead back to start, so lines.step must go round in a circle that contains
// start.
FindOutcome RunLineSearch(const FindRequest& request, DWORD start, FindHitState& state, const FindLines& lines,
                          FindHit* hit) {
  const bool backward = request.nDirection == 0;
  const int length = request.text.GetLength();
  for (DWORD position = start;;) {
    if (lines.cancelled && lines.cancelled()) return FindOutcome::Cancelled;
    std::string piece;
    int offset = 0;
    if (state.column == -1) {
      state.line = lines.text(position);
      piece = state.line.str();
    } else if (backward) {
      // Searching backwards, what is left of the line is the part before the last hit.
      piece = state.line.str().substr(0, static_cast<size_t>(state.column));
    } else {
      // The piece begins behind the last hit, so its offset is added back to the result. In "ab
      // ab" with a hit at 0, the piece is " ab" with offset 2, the match is at 1, and the column
      // becomes 3.
      offset = state.column + length;
      piece = offset < state.line.GetLength() ? state.line.str().substr(static_cast<size_t>(offset)) : "";
    }
    const int at = FindInPiece(piece, request, backward);
    if (at >= 0) {
      state.column = at + offset;
      hit->position = position;
      // When case is ignored the line may spell the text differently, so the match is copied from
      // the line itself.
      hit->matched = request.bMatchCase ? request.text
                                        : CString(state.line.str().substr(static_cast<size_t>(state.column),
                                                                         static_cast<size_t>(length)));
      return FindOutcome::Found;
    }
    // Must be reset before the step, or the next line would not be fetched and the old one would
    // be searched again.
    state.column = -1;
    position = lines.step(position);
    if (position == start) return FindOutcome::NotFound;
  }
}

std::vector<CString> ReadSearchHistory(const char* section) {
  std::vector<CString> entries;
  const CWinApp* app = AfxGetApp();
  if (!app) return entries;
  for (int i = 0; i < kSearchHistoryLimit; ++i) {
    CString entry = app->GetProfileString(section, historyKey(i).c_str(), "");
    // The first empty entry ends the history, so the stored numbers must run without gaps from 0.
    if (entry.IsEmpty()) break;
    entries.push_back(entry);
  }
  return entries;
}

// The text moves to the top instead of appearing twice: "a" put on "b", "a" gives "a", "b".
void PutOnTopOfHistory(std::vector<CString>& entries, const CString& text) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (*it == text) {
      entries.erase(it);
      break;
    }
  }
  entries.insert(entries.begin(), text);
}

void WriteSearchHistory(const char* section, const std::vector<CString>& entries) {
  const CWinApp* app = AfxGetApp();
  if (!app) return;
  // Entries beyond the limit are not stored; being at the end, they are the oldest.
  const size_t count = std::min<size_t>(entries.size(), kSearchHistoryLimit);
  for (size_t i = 0; i < count; ++i) app->WriteProfileString(section, historyKey(static_cast<int>(i)).c_str(), entries[i]);
}
