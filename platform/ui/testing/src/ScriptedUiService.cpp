/*
 * Plays the user's part in a test: boxes, choosers and progress views are answered from queues the
 * test fills beforehand. Construction installs the object as the user-interface service;
 * destruction puts the previous one back and reports whatever was queued but not used. Answers
 * leave each queue from the front, so they must be queued in the order the questions come. What
 * was shown goes through Record as text, except message boxes, which go to m_boxes with their
 * answer. PumpPending counts its calls, and scheduled actions and Stop presses are tied to that
 * count.
 */
#include "platform/ui/ScriptedUiService.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Text.h"
#include "platform/ui/FontDialog.h"

namespace {

// Must be destroyed before the service it refers to, because its destructor still records a line
// and takes its entry out of the open list. The entry is found by id, not by templateId, so two
// boxes of one template can be open together.
class CRecordedProgress : public CProgressView {
 public:
  CRecordedProgress(CScriptedUiService& ui, int id, UINT templateId) : m_ui(ui), m_id(id), m_templateId(templateId) {}
  ~CRecordedProgress() override {
    m_ui.Record("close " + std::to_string(m_templateId));
    m_ui.CloseProgress(m_id);
  }
  void SetText(const CString& text) override { m_ui.Record("text " + text.str()); }
  void SetPercentText(const CString& text) override { m_ui.Record("percent " + text.str()); }
  void SetBarPos(int pos) override { m_ui.Record("bar " + std::to_string(pos)); }

 private:
  CScriptedUiService& m_ui;
  int m_id;
  UINT m_templateId;
};

class CRecordedStatus : public CStatusBoxView {
 public:
  explicit CRecordedStatus(CScriptedUiService& ui) : m_ui(ui) {}
  ~CRecordedStatus() override { m_ui.Record("status closed"); }
  void SetText(const CString& text) override { m_ui.Record("status " + text.str()); }

 private:
  CScriptedUiService& m_ui;
};

// The answer that changes least when a test forgot to script one.
int safeAnswer(const MessageBoxButtons& buttons) { return buttons.results[buttons.count - 1]; }

}  // namespace

// Services nest through m_previous, so they must be destroyed in the reverse order of their
// construction.
CScriptedUiService::CScriptedUiService() { m_previous = SetUiService(this); }

CScriptedUiService::~CScriptedUiService() {
  SetUiService(m_previous);
  // EXPECT goes on after a failure, so one run names all the queues that were left over.
  EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " queued answers were never asked for";
  EXPECT_TRUE(m_dialogAnswers.empty()) << m_dialogAnswers.size() << " queued dialog answers were never used";
  EXPECT_TRUE(m_fileAnswers.empty()) << m_fileAnswers.size() << " queued file answers were never used";
  EXPECT_TRUE(m_folderAnswers.empty()) << m_folderAnswers.size() << " queued folder answers were never used";
  EXPECT_TRUE(m_colorAnswers.empty()) << m_colorAnswers.size() << " queued colour answers were never used";
  EXPECT_TRUE(m_fontAnswers.empty()) << m_fontAnswers.size() << " queued font answers were never used";
  EXPECT_TRUE(m_stopPumps.empty()) << m_stopPumps.size() << " Stop presses never happened";
  EXPECT_TRUE(m_pumpActions.empty()) << m_pumpActions.size() << " actions at a pump never ran";
  EXPECT_TRUE(m_openProgress.empty()) << "a progress box is still open";
}

// A box with a single button returns IDOK and leaves the queue alone, so only real questions need
// an answer. With IDNO queued, an OK box followed by a Yes/No box gives IDOK, then IDNO.
int CScriptedUiService::MessageBox(const CString& text, const CString& caption, UINT type) {
  MessageBoxButtons buttons = ButtonsOf(type);
  int answer = IDOK;
  if (buttons.count > 1) {
    if (m_answers.empty()) {
      ADD_FAILURE() << "unscripted question: " << text.str();
      answer = safeAnswer(buttons);
    } else {
      answer = m_answers.front();
      m_answers.erase(m_answers.begin());
      // An answer that is no button of the box, such as IDYES for OK/Cancel, fails the test but is
      // still recorded and returned.
      EXPECT_NE(std::find(buttons.results, buttons.results + buttons.count, answer), buttons.results + buttons.count)
          << "the answer " << answer << " is no button of: " << text.str();
    }
  }
  m_boxes.push_back({text.str(), caption.str(), type, answer});
  return answer;
}

std::unique_ptr<CProgressView> CScriptedUiService::OpenProgressBox(const BoxSpec& box, std::function<void()> onStop) {
  int id = ++m_nextId;
  // Added at the back, so the newest box is last; the Stop press and TickProgress rely on that
  // order.
  m_openProgress.push_back({id, std::move(onStop), box.onTick});
  Record("open " + std::to_string(box.templateId) + " " + box.caption.str() + ": " + box.text.str());
  return std::make_unique<CRecordedProgress>(*this, id, box.templateId);
}

std::unique_ptr<CStatusBoxView> CScriptedUiService::OpenStatusBox(const BoxSpec& box) {
  Record("status open " + box.caption.str() + ": " + box.text.str());
  return std::make_unique<CRecordedStatus>(*this);
}

void CScriptedUiService::CloseProgress(int id) {
  std::erase_if(m_openProgress, [id](const OpenProgress& entry) { return entry.id == id; });
}

// The count rises before it is compared. An action and a Stop both set for pump 3 run in that
// order, in the call that brings m_pumps to 3. One call runs at most one of each.
void CScriptedUiService::PumpPending() {
  ++m_pumps;
  for (auto action = m_pumpActions.begin(); action != m_pumpActions.end(); ++action) {
    if (action->first != m_pumps) continue;
    // Moved out and erased before it runs, since the action may itself change m_pumpActions. The
    // erase also invalidates the iterator, hence the break.
    std::function<void()> act = std::move(action->second);
    m_pumpActions.erase(action);
    act();
    break;
  }
  auto due = std::find(m_stopPumps.begin(), m_stopPumps.end(), m_pumps);
  if (due == m_stopPumps.end()) return;
  // Erased before the check for an open box, so that a misplaced Stop is not reported again by the
  // destructor.
  m_stopPumps.erase(due);
  if (m_openProgress.empty()) {
    ADD_FAILURE() << "Stop pressed at pump " << m_pumps << " with no progress box open";
    return;
  }
  Record("stop pressed");
  m_openProgress.back().stop();
}

// Unlike the choosers, an empty queue is no failure here and means IDOK. To cancel only the second
// dialog, queue IDOK and then IDCANCEL.
int CScriptedUiService::AnswerDialog(UINT templateId, const CString& caption) {
  Record("dialog " + std::to_string(templateId) + " " + caption.str());
  if (m_dialogAnswers.empty()) return IDOK;
  int answer = m_dialogAnswers.front();
  m_dialogAnswers.erase(m_dialogAnswers.begin());
  return answer;
}

// Runs one tick only, that of the newest box that has one. It returns right after the call, as the
// tick may close boxes and invalidate the iterator.
bool CScriptedUiService::TickProgress() {
  for (auto it = m_openProgress.rbegin(); it != m_openProgress.rend(); ++it) {
    if (!it->tick) continue;
    it->tick();
    return true;
  }
  return false;
}

COLORREF CScriptedUiService::GetSysColor(int index) {
  auto it = m_colors.find(index);
  return it != m_colors.end() ? it->second : CUiService::GetSysColor(index);
}

int CScriptedUiService::ChooseFolder(const CString& title, const CString& start, CString* chosen) {
  Record("folder " + title.str() + ": " + start.str());
  if (m_folderAnswers.empty()) {
    ADD_FAILURE() << "unscripted folder chooser: " << title.str();
    return IDCANCEL;
  }
  std::string answer = m_folderAnswers.front();
  m_folderAnswers.erase(m_folderAnswers.begin());
  // A queued empty string means the user cancels; *chosen then keeps its value.
  if (answer.empty()) return IDCANCEL;
  *chosen = answer.c_str();
  return IDOK;
}

int CScriptedUiService::ChooseColor(COLORREF initial, COLORREF* chosen) {
  // A COLORREF holds red in its lowest byte, so RGB(255, 0, 0) is recorded as "color 0000FF".
  Record(platform::format("color %06X", static_cast<unsigned>(initial)));
  if (m_colorAnswers.empty()) {
    ADD_FAILURE() << "unscripted colour chooser";
    return IDCANCEL;
  }
  std::optional<COLORREF> answer = m_colorAnswers.front();
  m_colorAnswers.erase(m_colorAnswers.begin());
  // Cancelling is an empty optional because 0 is a valid colour, black.
  if (!answer) return IDCANCEL;
  *chosen = *answer;
  return IDOK;
}

int CScriptedUiService::ChooseFont(const LOGFONT& initial, DWORD flags, FontChoice* chosen) {
  Record(platform::format("font %s %d %X", initial.lfFaceName, PointSize10OfLogFont(initial), static_cast<unsigned>(flags)));
  if (m_fontAnswers.empty()) {
    ADD_FAILURE() << "unscripted font chooser";
    return IDCANCEL;
  }
  std::optional<FontChoice> answer = m_fontAnswers.front();
  m_fontAnswers.erase(m_fontAnswers.begin());
  if (!answer) return IDCANCEL;
  *chosen = *answer;
  return IDOK;
}

int CScriptedUiService::ChooseFile(const FileDialogRequest& request, CString* path) {
  Record("file " + request.title.str());
  if (m_fileAnswers.empty()) {
    ADD_FAILURE() << "unscripted file dialog: " << request.title.str();
    return IDCANCEL;
  }
  FileAnswer answer = m_fileAnswers.front();
  m_fileAnswers.erase(m_fileAnswers.begin());
  if (answer.path.empty()) return IDCANCEL;
  // Several files of a multiple choice stand one a line.
  if (request.paths) {
    request.paths->clear();
    // For "a\nb" the pieces are 0 to 1 and 2 to 3, then start is 4 and the loop ends. A trailing
    // newline adds an empty last entry.
    for (std::size_t start = 0; start <= answer.path.size();) {
      std::size_t end = std::min(answer.path.find('\n', start), answer.path.size());
      request.paths->emplace_back(answer.path.substr(start, end - start).c_str());
      start = end + 1;
    }
    // The loop ran at least once, so front() exists; the preview and *path get this first file
    // only.
    answer.path = request.paths->front().str();
  }
  if (answer.range) {
    if (!request.rangeStart || !request.rangeEnd) {
      ADD_FAILURE() << "file dialog without address fields: " << request.title.str();
      return IDCANCEL;
    }
    *request.rangeStart = answer.rangeStart;
    *request.rangeEnd = answer.rangeEnd;
  }
  for (const auto& [id, text] : answer.texts) {
    auto field = request.texts.find(id);
    if (field == request.texts.end() || !field->second) {
      ADD_FAILURE() << "file dialog without field " << id << ": " << request.title.str();
      return IDCANCEL;
    }
    *field->second = text;
  }
  // Runs after the fields are filled, so a preview that reads them sees the scripted values.
  if (request.preview) Record("preview " + request.preview(answer.path).str());
  *path = answer.path;
  return IDOK;
}
