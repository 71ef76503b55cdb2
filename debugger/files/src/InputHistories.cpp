// The input histories of the dialogs' address, value and condition fields: the newest
// entry at the head, an equal entry (case counts) moved there instead of repeated.
#include "shell/NqBaseApp.h"

namespace {

void addToHistory(CStringList& list, const CString& text) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    POSITION at = pos;
    if (list.GetNext(pos) == text) {
      list.RemoveAt(at);
      break;
    }
  }
  list.AddHead(text);
}

}  // namespace

void CNqBaseApp::AddAddressHistory(const CString& text) { addToHistory(m_History[0], text); }
void CNqBaseApp::AddValueHistory(const CString& text) { addToHistory(m_History[1], text); }
void CNqBaseApp::AddTextHistory(const CString& text) { addToHistory(m_History[2], text); }
void CNqBaseApp::AddWatchHistory(const CString& text) { addToHistory(m_History[3], text); }
void CNqBaseApp::AddSfrHistory(const CString& text) { addToHistory(m_History[4], text); }
void CNqBaseApp::AddConditionHistory1(const CString& text) { addToHistory(m_History[5], text); }
void CNqBaseApp::AddConditionHistory2(const CString& text) { addToHistory(m_History[6], text); }
void CNqBaseApp::AddConditionHistory3(const CString& text) { addToHistory(m_History[7], text); }
void CNqBaseApp::AddConditionHistory4(const CString& text) { addToHistory(m_History[9], text); }
void CNqBaseApp::AddScriptHistory(const CString& text) { addToHistory(m_History[10], text); }
