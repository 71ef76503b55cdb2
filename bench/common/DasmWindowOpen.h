// A disassembly window of a stand-alone benchmark: a new document of the template in a
// child frame, its view sized to the width and the lines.
#pragma once

#include "source/DasmView.h"

inline CDasmView* OpenDasmWindow(CMultiDocTemplate& docTemplate, int width, int lines) {
  CDocument* doc = docTemplate.CreateNewDocument();
  CFrameWnd* frame = docTemplate.CreateNewFrame(doc);
  frame->LoadFrame(104);
  docTemplate.InitialUpdateFrame(frame, doc);
  auto* view = static_cast<CDasmView*>(frame->GetActiveView());
  view->CanvasResized(width, lines * view->LineHeight());
  return view;
}
