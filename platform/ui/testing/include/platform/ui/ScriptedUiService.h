// The user-interface service of the tests: every box is recorded, questions take the
// answers the test queued, and Stop of a progress box is pressed at a pump the test
// names. A question without a queued answer, and answers or presses left unused at the
// end, fail the test instead of waiting. It is current from its construction to its end.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiService.h"

class CScriptedUiService : public CUiService {
 public:
  struct Box {
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
  };

  CScriptedUiService();
  ~CScriptedUiService() override;

  // The answer to the next question that has no answer yet.
  void QueueAnswer(int result) { m_answers.push_back(result); }
  // Stop of the latest open progress box is pressed during the n-th pump from now.
  void PressStopAtPump(int n) { m_stopPumps.push_back(m_pumps + n); }
  // One tick of the timer of the latest open progress box that has one; false when none.
  bool TickProgress();

  // Every message box shown, in order.
  const std::vector<Box>& Boxes() const { return m_boxes; }
  // What the progress and status boxes did, one line a change: "open 182 Loading...:
  // Reading file...", "text ...", "percent 05%", "bar 5", "close 182", "status ...".
  const std::vector<std::string>& Events() const { return m_events; }
  int Pumps() const { return m_pumps; }
  int WaitCursorDepth() const { return m_waitDepth; }
  // Distinct values for the system colours, so that a test sees where they are used.
  void SetSysColor(int index, COLORREF color) { m_colors[index] = color; }

  int MessageBox(const CString& text, const CString& caption, UINT type) override;
  std::unique_ptr<CProgressView> OpenProgressBox(const BoxSpec& box, std::function<void()> onStop) override;
  std::unique_ptr<CStatusBoxView> OpenStatusBox(const BoxSpec& box) override;
  void PumpPending() override;
  // Records "dialog <id> <caption>" among the events and presses OK, or the button queued
  // with QueueDialogAnswer.
  int AnswerDialog(UINT templateId, const CString& caption) override;
  void QueueDialogAnswer(int result) { m_dialogAnswers.push_back(result); }
  // The next file dialog chooses this path; an empty one cancels it. Each dialog records
  // "file <title>" among the events. A dialog of several files takes them one a line.
  void QueueFileAnswer(const std::string& path) { m_fileAnswers.push_back({path, false, {}, {}, {}}); }
  // The same with these texts in the dialog's read-range fields (a dialog without them
  // fails the test).
  void QueueFileAnswer(const std::string& path, const std::string& rangeStart, const std::string& rangeEnd) {
    m_fileAnswers.push_back({path, true, rangeStart, rangeEnd, {}});
  }
  // The same with these texts typed into the dialog's other fields, by control id (a
  // dialog without such a field fails the test). A dialog with a preview records
  // "preview <text>" for the chosen file.
  void QueueFileAnswer(const std::string& path, const std::string& rangeStart, const std::string& rangeEnd,
                       std::map<UINT, std::string> texts) {
    m_fileAnswers.push_back({path, true, rangeStart, rangeEnd, std::move(texts)});
  }
  int ChooseFile(const FileDialogRequest& request, CString* path) override;
  // The next folder chooser picks this folder; an empty one cancels it. Each records
  // "folder <title>: <start>" among the events.
  void QueueFolderAnswer(const std::string& path) { m_folderAnswers.push_back(path); }
  int ChooseFolder(const CString& title, const CString& start, CString* chosen) override;
  // The next colour chooser picks this colour; nothing cancels it. Each records "color
  // <initial as %06X>" among the events.
  void QueueColorAnswer(std::optional<COLORREF> color) { m_colorAnswers.push_back(color); }
  int ChooseColor(COLORREF initial, COLORREF* chosen) override;
  // The next font chooser picks this font; nothing cancels it. Each records "font <face>
  // <tenths of a point> <flags as %X>" of the font it starts with.
  void QueueFontAnswer(std::optional<FontChoice> font) { m_fontAnswers.push_back(std::move(font)); }
  int ChooseFont(const LOGFONT& initial, DWORD flags, FontChoice* chosen) override;
  // Records "help <topic>" among the events.
  void ShowHelpTopic(const CString& topic) override { Record("help " + topic.str()); }
  // The action runs during the n-th pump from now (a click on a window the test holds).
  void CallAtPump(int n, std::function<void()> action) { m_pumpActions.push_back({m_pumps + n, std::move(action)}); }
  void BeginWaitCursor() override { ++m_waitDepth; }
  void EndWaitCursor() override { --m_waitDepth; }
  COLORREF GetSysColor(int index) override;
  // The scripted clock: it starts at 0 and moves by each wait, at once.
  uint64_t NowMs() override { return m_nowMs; }
  void WaitMs(int ms) override {
    if (ms > 0) m_nowMs += static_cast<uint64_t>(ms);
  }

  // Used by the recorded views.
  void Record(std::string event) { m_events.push_back(std::move(event)); }
  void CloseProgress(int id);

 private:
  CUiService* m_previous = nullptr;
  std::vector<int> m_answers;
  std::vector<int> m_stopPumps;
  std::vector<std::pair<int, std::function<void()>>> m_pumpActions;
  std::vector<int> m_dialogAnswers;
  struct FileAnswer {
    std::string path;
    bool range;
    std::string rangeStart, rangeEnd;
    std::map<UINT, std::string> texts;
  };
  std::vector<FileAnswer> m_fileAnswers;
  std::vector<std::string> m_folderAnswers;
  std::vector<std::optional<COLORREF>> m_colorAnswers;
  std::vector<std::optional<FontChoice>> m_fontAnswers;
  std::vector<Box> m_boxes;
  std::vector<std::string> m_events;
  struct OpenProgress {
    int id;
    std::function<void()> stop;
    std::function<void()> tick;
  };
  std::vector<OpenProgress> m_openProgress;
  std::map<int, COLORREF> m_colors;
  int m_nextId = 0;
  int m_pumps = 0;
  int m_waitDepth = 0;
  uint64_t m_nowMs = 0;
};
