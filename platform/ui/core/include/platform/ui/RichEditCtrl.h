// A multi-line text control that a program writes and the user reads, selects and copies:
// the text (UTF-8, lines ended by LF; CR LF and a lone CR become LF as text comes in),
// the selection as byte offsets, the font and the tab width. The object keeps the text
// and an index of its lines, so that line questions never scan it; its peer shows it
// and reports the user's selection, keys and clicks, which the control passes to its
// listener.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Menu.h"

class CRichEditListener {
 public:
  virtual ~CRichEditListener() = default;
  // A key pressed in the control with its modifiers (FSHIFT, FCONTROL, FALT): TRUE when the
  // listener took it (the control then ignores it).
  virtual BOOL OnEditKeyDown(UINT, BYTE) { return FALSE; }
  // Enter typed (after the control had it).
  virtual void OnEditEnter() {}
  virtual void OnEditDoubleClick() {}
  // A right click at the screen point, or the menu key ((-1, -1)).
  virtual void OnEditContextMenu(CPoint) {}
  virtual void OnEditFocus() {}
};

// What a back end does for the control beyond a plain control.
class CRichEditPeer : public CControlPeer {
 public:
  virtual void ShowText(const std::string& text) = 0;
  virtual void AppendText(const std::string& text) = 0;
  virtual void ShowSelection(std::size_t start, std::size_t end) = 0;
  virtual void SetTabWidth(int characters) = 0;
  virtual void SetReadOnly(BOOL readOnly) = 0;
  virtual UINT TrackPopupMenu(const CMenu& menu, CPoint screen) = 0;
  virtual CPoint ClientToScreen(CPoint client) const = 0;
};

class CRichEditCtrl : public CControl {
  DECLARE_DYNAMIC(CRichEditCtrl)
 public:
  CRichEditCtrl();

  void SetListener(CRichEditListener* listener) { m_pListener = listener; }

  const std::string& GetText() const { return m_text; }
  std::size_t GetTextLength() const { return m_text.size(); }
  void SetText(const std::string& text);
  // Adds the text at the end; the caret goes after it.
  void AppendText(const std::string& text);

  void GetSel(std::size_t& start, std::size_t& end) const {
    start = m_selStart;
    end = m_selEnd;
  }
  void SetSel(std::size_t start, std::size_t end);
  void SelectAll() { SetSel(0, m_text.size()); }
  BOOL HasSelection() const { return m_selStart != m_selEnd; }
  std::string GetSelText() const;
  // The selection onto the clipboard; FALSE when nothing is selected or it cannot open.
  BOOL Copy() const;

  // Lines count from 0; the last line is the one after the last LF.
  int GetLineCount() const { return static_cast<int>(m_lineStarts.size()); }
  int LineFromChar(std::size_t offset) const;
  std::size_t LineIndex(int line) const;
  // The line's text without its LF.
  std::string GetLine(int line) const;

  void SetReadOnly(BOOL readOnly);
  BOOL IsReadOnly() const { return m_bReadOnly; }
  // Tab stops every so many character widths.
  void SetTabWidth(int characters);
  int GetTabWidth() const { return m_nTabWidth; }

  // The menu at the screen point: the command chosen, 0 for none (always without a window).
  UINT TrackPopupMenu(const CMenu& menu, CPoint screen);
  CPoint ClientToScreen(CPoint client) const;

  // The back end's reports.
  void OnUserSelect(std::size_t start, std::size_t end);
  BOOL OnUserKeyDown(UINT virtualKey, BYTE modifiers);
  void OnUserEnter();
  void OnUserDoubleClick(std::size_t caret);
  void OnUserContextMenu(CPoint screen);
  void OnUserEditFocus();

 private:
  CRichEditPeer* EditPeer() const { return dynamic_cast<CRichEditPeer*>(GetPeer()); }
  void indexLines(std::size_t from);

  std::string m_text;
  std::vector<std::size_t> m_lineStarts;
  std::size_t m_selStart = 0;
  std::size_t m_selEnd = 0;
  BOOL m_bReadOnly = TRUE;
  int m_nTabWidth = 8;
  CRichEditListener* m_pListener = nullptr;
  BOOL m_bPendingCr = FALSE;  // the text so far ends in a CR whose LF may follow
};
