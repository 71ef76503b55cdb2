// The main frame's child frames without windows: the Window menu's list, the order of
// activation, and where Cascade and Tile put the windows.
#include <gtest/gtest.h>

#include "platform/ui/CWinApp.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MDIArrange.h"
#include "platform/ui/ScriptedUiService.h"

namespace {

// Writes rectangles as text, for example "(0,0 552,352)", so that whole lists can be compared at
// once and a failure prints readable coordinates.
std::string text(const std::vector<RECT>& rects) {
  std::string s;
  for (const RECT& r : rects)
    s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
  return s;
}

// The fixed entries of the Window menu. The frame adds its list of children behind them, so they
// also show what must remain when the last child is gone. The 3 in kBar is the length of this
// array and must change with it.
const MenuItemDef kWindowItems[] = {{32818, "Cl&ose", nullptr, 0}, {ID_WINDOW_CASCADE, "&Cascade", nullptr, 0},
                                    {ID_WINDOW_TILE_HORZ, "Tile &vertically", nullptr, 0}};
const MenuItemDef kBar[] = {{0, "&File", nullptr, 0}, {0, "&Window", kWindowItems, 3}};
const MenuDef kMenu = {500, kBar, 2};

// Registers itself as the current resource set for as long as it lives. It has to exist before
// LoadFrame(500), which takes both the menu and the title "VEXO" from it.
class CMenuResources : public CResourceSet {
 public:
  CMenuResources() { AfxSetResourceSet(this); }
  ~CMenuResources() override { AfxSetResourceSet(nullptr); }
  const MenuDef* FindMenu(UINT id) const override { return id == 500 ? &kMenu : nullptr; }
  const AcceleratorDef* FindAccelerators(UINT) const override { return nullptr; }
  const ToolBarDef* FindToolBar(UINT) const override { return nullptr; }
  const char* FindString(UINT id) const override { return id == 500 ? "VEXO" : nullptr; }
};

// Reads the Window menu afresh at each call, with "-" for a separator and " *" after a checked
// entry. Submenu 1 is the second entry of kBar, so reordering the bar would make this read another
// menu.
std::vector<std::string> windowMenu(CMDIFrameWnd& frame) {
  CMenu* menu = frame.GetMenu().GetSubMenu(1);
  std::vector<std::string> items;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    UINT state = menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    std::string item = state & MF_SEPARATOR ? "-" : menu->GetMenuString(static_cast<UINT>(i), MF_BYPOSITION).str();
    items.push_back(item + (state & MF_CHECKED ? " *" : ""));
  }
  return items;
}

}  // namespace

TEST(MDIArrange, CascadeAndTileRectangles) {
  const RECT area{0, 0, 600, 400};
  // The cascade size is the area less one step for each further window: for three, 600 - 2 * 24 =
  // 552 by 400 - 2 * 24 = 352. Four windows in 100 by 100 would get 100 - 3 * 24 = 28, less than
  // half, so 50 is used. A fourth offset of 72 would then end at 122, outside the area, so that
  // window starts again at the corner.
  struct Case {
    const char* name;
    std::vector<RECT> got;
    std::vector<RECT> want;
  } cases[] = {
      {"cascade of none", CascadeRects(area, 0, 24), {}},
      {"cascade of three: one size, one step apart", CascadeRects(area, 3, 24),
       {{0, 0, 552, 352}, {24, 24, 576, 376}, {48, 48, 600, 400}}},
      {"a long cascade keeps half the area and starts again at the top left", CascadeRects({0, 0, 100, 100}, 4, 24),
       {{0, 0, 50, 50}, {24, 24, 74, 74}, {48, 48, 98, 98}, {0, 0, 50, 50}}},
      {"one window tiles over the area", TileRects(area, 1, true), {{0, 0, 600, 400}}},
      {"three side by side", TileRects(area, 3, true), {{0, 0, 200, 400}, {200, 0, 400, 400}, {400, 0, 600, 400}}},
      {"two one above the other", TileRects(area, 2, false), {{0, 0, 600, 200}, {0, 200, 600, 400}}},
      {"five side by side: three columns, the last two taller by one", TileRects(area, 5, true),
       {{0, 0, 200, 400}, {200, 0, 400, 200}, {200, 200, 400, 400}, {400, 0, 600, 200}, {400, 200, 600, 400}}},
      {"four one above the other: two rows of two", TileRects(area, 4, false),
       {{0, 0, 300, 200}, {300, 0, 600, 200}, {0, 200, 300, 400}, {300, 200, 600, 400}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(c.got), text(c.want));
  }
}

TEST(MDIFrame, TheWindowMenuListsTheChildrenAndFollowsActivationAndTitles) {
  CScriptedUiService ui;
  CMenuResources resources;
  CWinApp app;
  CMDIFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(500));
  // Set before the children are made. They are given no parent of their own, yet must turn up in
  // this frame.
  app.m_pMainWnd = &frame;
  EXPECT_EQ(windowMenu(frame), (std::vector<std::string>{"Cl&ose", "&Cascade", "Tile &vertically"}));

  // Children made by the framework belong to it from their window on.
  auto* source = new CMDIChildWnd;
  ASSERT_TRUE(source->LoadFrame(0));
  source->SetWindowText("Source");
  auto* data = new CMDIChildWnd;
  ASSERT_TRUE(data->LoadFrame(0));
  data->SetWindowText("Data");
  // The child made last is the active one.
  EXPECT_EQ(frame.MDIGetActive(), data);
  EXPECT_EQ(windowMenu(frame),
            (std::vector<std::string>{"Cl&ose", "&Cascade", "Tile &vertically", "-", "&1 Source", "&2 Data *"}));
  // Child commands count up from this id in the order of the list, so the first id means entry 1.
  frame.RunCommand(AFX_IDM_FIRST_MDICHILD);  // "&1 Source" chosen
  EXPECT_EQ(frame.MDIGetActive(), source);
  // Children() keeps the order of creation, whichever child is active, so the numbers in the menu
  // don't jump when the user switches.
  EXPECT_EQ(frame.Children(), (std::vector<CMDIChildWnd*>{source, data}));
  EXPECT_EQ(windowMenu(frame).back(), "&2 Data");
  data->ShowWindow(SW_HIDE);  // a hidden window is no entry
  EXPECT_EQ(windowMenu(frame).back(), "&1 Source *");

  // Closing the active one activates the next; the last leaves no list.
  source->SendMessage(WM_CLOSE);
  // data is still hidden at this point and becomes the active child all the same.
  EXPECT_EQ(frame.MDIGetActive(), data);
  data->DestroyWindow();
  EXPECT_EQ(frame.MDIGetActive(), nullptr);
  // The separator goes together with the last child entry.
  EXPECT_EQ(windowMenu(frame), (std::vector<std::string>{"Cl&ose", "&Cascade", "Tile &vertically"}));
  // Destroying a window leaves its object alive until this pump. From here on source and data
  // point to deleted objects and must not be used.
  AfxPumpPostedMessages();  // the closed children are deleted now
  EXPECT_EQ(frame.GetWindowText(), "VEXO");
  // frame is declared after app and so destroyed first; without this line app would be left with a
  // dangling pointer.
  app.m_pMainWnd = nullptr;
}
