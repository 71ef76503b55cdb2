// What the editors need of the environment around them: the project folder, the numbers
// of new documents, the settings, the user's questions and the main window's Save as. The
// main frame gives it; tests give their own.
#pragma once

#include <string>

#include "editors/OstraDocuments.h"
#include "ostra/ToolSettings.h"

class CEditorHost {
 public:
  virtual ~CEditorHost() = default;
  virtual std::string ProjectFolder() const = 0;
  // The next number of a new document of the kind (1 for the first).
  virtual int NextNewDocument(ostra::editors::DocKind kind) = 0;
  virtual const ostra::OstraSettings& Settings() const = 0;
  // The main window's Save as for the document; its result.
  virtual BOOL SaveDocumentAs(COstraDocument* document) = 0;
  // The folder of the program ("keyword.def" stands there).
  virtual std::string ProgramFolder() const = 0;
  // A line for the output window.
  virtual void Report(const std::string& line) = 0;
  // The editors' font and its size in twentieths of a point.
  virtual void EditorFont(LOGFONT& font, int& pointSize) const = 0;
};

void SetEditorHost(CEditorHost* host);
CEditorHost* GetEditorHost();
