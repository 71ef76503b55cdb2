// The views of the four document kinds: the text in the editors' font with tab stops every
// four characters, wrapped when "Word Wrap" is set. The three source kinds colour their
// text when "Color Construction" is set: keywords of "keyword.def" blue, line comments
// green, everything else black; the control asks for the colours of the lines it shows and
// of those an edit touched, so a change recolours only its lines.
#pragma once

#include <memory>

#include "editors/Keywords.h"
#include "editors/OstraDocuments.h"
#include "editors/SourceColouring.h"
#include "platform/ui/EditorView.h"

class COstraEditView : public CEditorView {
  DECLARE_DYNAMIC(COstraEditView)
 public:
  COstraDocument* GetDocument() const { return dynamic_cast<COstraDocument*>(CView::GetDocument()); }
  ~COstraEditView() override;

  // A file's text, at the save point.
  void LoadText(const std::string& text);
  // The caret to the start of the line (1-based), counted in the file's lines.
  void JumpToLine(int line);
  void JumpToLineUnwrapped(int line) { JumpToLine(line); }
  // The settings read again and applied to the open text; the modified state stays.
  void ApplyEditorSettings();
  void RecolourDocument() { Restyle(); }
  BOOL IsColouring() const { return m_bColourOn; }

  void OnInitialUpdate() override;
  void OnStyleNeeded(std::size_t start, std::size_t end) override;

  void OnEditCommand(UINT id);
  void OnUpdateEditCommand(CCmdUI* pCmdUI);
  void OnFilePrint();

  DECLARE_MESSAGE_MAP()

 protected:
  // The kind's colouring rules and keyword section; null for plain text.
  virtual const ostra::editors::ColourRules* Rules() const { return nullptr; }
  virtual const char* KeywordSection() const { return nullptr; }
  virtual bool MatchCase() const { return true; }
  void OnModifiedChanged() override;

 private:
  void readSettings();
  void loadKeywords();

  ostra::editors::KeywordList m_keywords;
  BOOL m_bColourOn = FALSE;
};

class COstraCView : public COstraEditView {
  DECLARE_DYNCREATE(COstraCView)

 protected:
  const ostra::editors::ColourRules* Rules() const override { return &ostra::editors::kCRules; }
  const char* KeywordSection() const override { return ostra::editors::kCKeywordSection; }
};

class COstraHView : public COstraCView {
  DECLARE_DYNCREATE(COstraHView)
};

class COstraAsmView : public COstraEditView {
  DECLARE_DYNCREATE(COstraAsmView)

 protected:
  const ostra::editors::ColourRules* Rules() const override { return &ostra::editors::kAsmRules; }
  const char* KeywordSection() const override { return ostra::editors::kAsmKeywordSection; }
  bool MatchCase() const override { return false; }
};

class COstraTextView : public COstraEditView {
  DECLARE_DYNCREATE(COstraTextView)
};
