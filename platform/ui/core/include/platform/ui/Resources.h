// The resources of a windowed program as the framework reads them: menus, accelerator
// tables, tool bars, dialog templates and the string table, each found by id. A program installs its one
// set at start (its build turns text files into the tables); without one every lookup
// fails, as for an id the set lacks.
#pragma once

#include "platform/afx/CString.h"
#include "platform/ui/Menu.h"

// Accelerator flags and the virtual-key codes the programs bind.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
enum VirtualKey : WORD {
  VK_BACK = 0x08,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,
  VK_F2,
  VK_F3,
  VK_F4,
  VK_F5,
  VK_F6,
  VK_F7,
  VK_F8,
  VK_F9,
  VK_F10,
  VK_F11,
  VK_F12,
};

struct AccelDef {
  BYTE fVirt;
  WORD key;  // a virtual key, or with FVIRTKEY clear an upper-case letter
  UINT cmd;
};
struct AcceleratorDef {
  UINT id;
  const AccelDef* entries;
  int count;
};
// Button commands in order, 0 a separator.
struct ToolBarDef {
  UINT id;
  const UINT* buttons;
  int count;
};

// Dialog templates: each control by id, kind, text and style; the back end lays them out
// (no coordinates): controls with the same row number sit side by side, rows from top to
// bottom, push buttons in one row at the foot.
enum class ControlKind { Static, Icon, Button, List, Progress, Edit, Combo, Check, Radio, Group, ListBox, Spin, Tab, Slider };
constexpr UINT BS_DEFPUSHBUTTON = 0x0001;
// A push button that shows what its object draws (a colour button's colour).
constexpr UINT BS_OWNERDRAW = 0x000B;
constexpr UINT SS_RIGHT = 0x0002;
constexpr UINT LVS_REPORT = 0x0001;
constexpr UINT LVS_SINGLESEL = 0x0004;
constexpr UINT ES_READONLY = 0x0800;
constexpr UINT ES_NUMBER = 0x2000;
constexpr UINT ES_NARROW = 0x4000;  // a field a few characters wide
constexpr UINT ES_WIDE = 0x8000;    // a field that shows a whole path
constexpr UINT CBS_DROPDOWN = 0x0002;
constexpr UINT CBS_DROPDOWNLIST = 0x0003;
constexpr UINT CBS_SORT = 0x0100;
constexpr UINT LBS_SORT = 0x0002;
constexpr UINT LBS_NOSEL = 0x4000;  // a list box that only shows: one line high
constexpr UINT TCS_BOTTOM = 0x0002;
constexpr UINT WS_GROUP = 0x00020000;  // the first radio button of a group
struct DialogControlDef {
  UINT id;  // 0xFFFF for a label nothing refers to
  ControlKind kind;
  const char* text;
  UINT style;
  int row;
};
struct DialogDef {
  UINT id;
  const char* caption;
  const DialogControlDef* controls;
  int count;
};
constexpr UINT IDC_STATIC = 0xFFFF;

class CResourceSet {
 public:
  virtual ~CResourceSet() = default;
  virtual const MenuDef* FindMenu(UINT id) const = 0;
  virtual const AcceleratorDef* FindAccelerators(UINT id) const = 0;
  virtual const ToolBarDef* FindToolBar(UINT id) const = 0;
  virtual const DialogDef* FindDialog(UINT) const { return nullptr; }
  // The string-table text, or null.
  virtual const char* FindString(UINT id) const = 0;
  // An icon's picture as the lines of an XPM image, or null (the back end then draws a
  // mark of its own).
  virtual const char* const* FindIcon(UINT) const { return nullptr; }
  // The themed icon name of a tool button's picture, or null (the back end's own choice).
  virtual const char* FindToolPictureName(UINT) const { return nullptr; }
  // The themed icon names of an image list's pictures in order, and their count; null
  // for an id the set lacks.
  virtual const char* const* FindImageList(UINT, int* count) const {
    *count = 0;
    return nullptr;
  }
};

void AfxSetResourceSet(const CResourceSet* set);
const CResourceSet* AfxGetResourceSet();
// The string of the installed set, empty when it has none.
CString AfxLoadString(UINT id);
