// A source window over a small program and the memory maps the breakpoint rules look at,
// with the English strings, for the code windows' breakpoint and run commands.
//
// main.c: line 3 is the one range 0x0200-0x0207; line 6 has two ranges (0x0300-0x0303
// and 0x0310-0x0313); line 9 is 0x0400-0x05FF; line 12 is the last record and stays
// open at 0x0600. The code map has user code at 0x0000-0x07FF, then code-and-data (0x20,
// 0x40) and mask-option (0x400) blocks; the physical-segment map has one block of each
// attribute the disassembly window's rules name.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "CommandEnabled.h"
#include "MapFixtures.h"
#include "SourceWindowFixture.h"
#include "frame/MainFrame.h"
#include "target/AnlyExpVexo.h"
#include "resources/VexoResourceSet.h"
#include "resources/VexoStrings.h"
#include "target/AddressRanges.h"

struct BreakRecord {
  DWORD address;
  bool enabled;
  bool hardware;
  friend bool operator==(const BreakRecord&, const BreakRecord&) = default;
  friend std::ostream& operator<<(std::ostream& out, const BreakRecord& r) {
    return out << std::hex << r.address << (r.enabled ? " on" : " off") << (r.hardware ? " HW" : " SW");
  }
};

struct CodeWindowFixture : SourceWindowFixture {
  CVexoResourceSet resources{StringLanguage::English};
  CMainFrame frame;
  CAnlyExpVexo evaluator{&app().m_DbgInfo};
  ScopedMaps maps{{{0x0000, 0x07FF, MAP_USER_CODE},
                   {0x0800, 0x08FF, MAP_SYSTEM_CODE_DATA},
                   {0x0900, 0x09FF, MAP_USER_CODE_DATA},
                   {0x0A00, 0x0AFF, MAP_MASK_OPTION}},
                  {},
                  {{0x10000, 0x100FF, MAP_SYSTEM_CODE_DATA},
                   {0x10100, 0x101FF, MAP_USER_CODE_DATA},
                   {0x10200, 0x102FF, MAP_SYSTEM_DATA},
                   {0x10300, 0x103FF, MAP_USER_DATA},
                   {0x10400, 0x104FF, MAP_MASK_OPTION},
                   {0x10500, 0x105FF, MAP_USER_CODE}}};
  CSourceView* view = nullptr;

  CodeWindowFixture() {
    AfxSetResourceSet(&resources);
    frame.LoadFrame(104);
    app().m_pMainWnd = &frame;
    g_pAnlyExp = &evaluator;
    numbered("main.c", 20);
    load({{"main",
           {{"main.c", 20}},
           {{1, 3, 0x200}, {1, 4, 0x208}, {1, 6, 0x300}, {1, 7, 0x304}, {1, 6, 0x310}, {1, 8, 0x314}, {1, 9, 0x400},
            {1, 12, 0x600}},
           0x200, 0xFFFFFF}});
    symInfo main;
    main.name = "_main";
    main.value = 0x200;
    app().m_DbgInfo.setPubSym(main);
    view = open(20);
  }
  ~CodeWindowFixture() {
    // The windows go while their main frame still stands.
    docTemplate.CloseAllDocuments(TRUE);
    app().m_pMainWnd = &main;
    g_pAnlyExp = nullptr;
    AfxSetResourceSet(nullptr);
  }

  // The cursor on the 1-based line.
  void cursorTo(int line) { view->ScrollToLine(line, FALSE, TRUE); }
  void put(const BreakRecord& r) {
    CPermBrkPointNode node;
    node.m_Address = CCodeAddress(r.address);
    node.m_bEnable = r.enabled ? 1 : 0;
    node.m_nType = r.hardware ? 1 : 0;
    breakpoints.AddTail(node);
  }
  std::vector<BreakRecord> records() const {
    std::vector<BreakRecord> out;
    for (POSITION pos = breakpoints.GetHeadPosition(); pos;) {
      const CPermBrkPointNode& n = breakpoints.GetNext(pos);
      out.push_back({n.m_Address.GetLinear(), n.IsEnabled(), n.IsHardware()});
    }
    return out;
  }
  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const auto& box : f.ui.Boxes()) out.push_back(box.text);
    return out;
  }
  std::string text(UINT id) { return app().LoadResourceString(id).str(); }
};
