// The code windows for their input and find tests: the step bench's source and
// disassembly windows behind the scripted emulator, a source window opened on a text of
// the test's own, the clipboard of the process, and the find requests of both window
// kinds cleared before and after.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>

#include "CodeTargetBench.h"
#include "CommandEnabled.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TextView.h"

struct CodeInputBench : StepBench {
  CProcessClipboard clipboard;

  CodeInputBench() : StepBench(2) {
    AfxSetClipboardBackend(&clipboard);
    CSourceView::FindState() = FindRequest{};
    CDasmView::FindState() = FindRequest{};
  }
  ~CodeInputBench() {
    AfxSetClipboardBackend(nullptr);
    CSourceView::FindState() = FindRequest{};
    CDasmView::FindState() = FindRequest{};
    app().m_bJapanese = FALSE;
  }
  // A new source window on main.c holding the text, painted once.
  CSourceView* source(const std::string& text) {
    std::ofstream(f.dir / "main.c", std::ios::binary | std::ios::trunc) << text;
    LoadSourceUnits(app().m_DbgInfo, {MainUnit(static_cast<DWORD>(std::count(text.begin(), text.end(), '\n')))});
    view = openSource();
    paint(*view);
    return view;
  }
  // The disassembly window through View > Disassembly, painted once.
  CDasmView* dasm() {
    app().OnViewDisassembly();
    return firstDasm();
  }
  static void paint(CView& v) {
    CRecordingDC dc;
    v.OnDraw(&dc);
  }
  // The client point of a text cell of a window row: its left edge, or dx pixels in.
  static CPoint cell(CSourceView& v, int row, int column, int dx = 0) {
    return CPoint(v.TextStart() + column * v.CharWidth() + dx, row * v.GetLineHeight() + 1);
  }
  static CPoint cell(CDasmView& v, int row, int column, int dx = 0) {
    return CPoint(v.TextStart() + column * v.CharWidth() + dx, row * v.LineHeight() + 1);
  }
  // A press at one point and a drag to the other, as the mouse gives them.
  template <typename View>
  static void drag(View& v, CPoint from, CPoint to) {
    v.OnLButtonDown(MK_LBUTTON, from);
    v.OnMouseMove(MK_LBUTTON, to);
    v.OnLButtonUp(0, to);
  }
  std::string copied() {
    CString text;
    return ReadClipboardText(&text) ? text.str() : std::string("<none>");
  }
  static bool greyed(const CMenu& menu, UINT id) { return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
};
