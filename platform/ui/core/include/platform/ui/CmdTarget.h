// Command targets, message maps and command-UI updates. Every object that handles
// commands carries a static table of entries (command, command range, update handler,
// window message) declared with the macros below; a derived class's table chains to its
// base's. Routing of commands and updates runs through OnCmdMsg, which frames override
// to pass the id along (active view, its document, child frame, main frame, application).
//
// The auto-enable rule: an update finds the id's update handler and lets it decide; with
// none, the item is enabled exactly when some target handles the command.
#pragma once

#include <bit>

#include "platform/afx/CString.h"
#include "platform/ui/Object.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_APP = 0x8000;

class CCmdTarget;
class CCmdUI;
class CMenu;

using AFX_PMSG_COMMAND = void (CCmdTarget::*)();
using AFX_PMSG_RANGE = void (CCmdTarget::*)(UINT);
using AFX_PMSG_UPDATE = void (CCmdTarget::*)(CCmdUI*);
using AFX_PMSG_MESSAGE = LRESULT (CCmdTarget::*)(WPARAM, LPARAM);

// The head of every notification record a control sends its owner.
class CWnd;
struct NMHDR {
  CWnd* hwndFrom = nullptr;
  std::uintptr_t idFrom = 0;
  UINT code = 0;
};
using AFX_PMSG_NOTIFY = void (CCmdTarget::*)(NMHDR*, LRESULT*);

// Control and Notify entries keep the notification code in nLastID; a Notify entry keeps
// its handler in pfnCommand's place, its bits taken back to its own type before the call.
enum class MsgEntryKind { End, Command, CommandRange, Update, Message, Control, Notify };

struct AFX_MSGMAP_ENTRY {
  MsgEntryKind kind;
  UINT nID;      // command id or window message
  UINT nLastID;  // last id of a range, else nID
  AFX_PMSG_COMMAND pfnCommand;
  AFX_PMSG_RANGE pfnRange;
  AFX_PMSG_UPDATE pfnUpdate;
  AFX_PMSG_MESSAGE pfnMessage;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command notification codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// The state one update gives a menu item, tool button, status pane or control. The
// back ends derive from it; the base remembers what the handler set, which is what the
// headless tests read.
class CCmdUI {
 public:
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetText(LPCTSTR text);

  // Runs the update of m_nID through the target's routing. With disableIfNoHandler, an
  // id that no target handles is disabled. TRUE when some handler took the update.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;       // position in the menu, when it is a menu item
  UINT m_nIndexMax = 0;    // item count of the menu
  CMenu* m_pMenu = nullptr;  // the menu that holds the item, or null
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  // What the last update set.
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
  BOOL m_bTextSet = FALSE;
  CString m_strText;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  ~CCmdTarget() override = default;

  // Handles the command (CN_COMMAND) or its update (CN_UPDATE_COMMAND_UI, pCmdUI set)
  // from this object's table; TRUE when an entry took it. Frames extend the route.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);
  // The handler of a window message in the table, called with its parameters; FALSE when
  // the table has none.
  BOOL DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The handler of a control's code (ON_CONTROL), or of its notification record
  // (ON_NOTIFY, result set by the handler); FALSE when the table has none.
  BOOL DispatchControlCode(UINT id, UINT code);
  BOOL DispatchNotify(UINT id, NMHDR* hdr, LRESULT* result);

  virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
  static const AFX_MSGMAP* GetThisMessageMap();

 protected:
  CCmdTarget() = default;

 private:
  const AFX_MSGMAP_ENTRY* FindEntry(MsgEntryKind kind, UINT id) const;
  const AFX_MSGMAP_ENTRY* FindCodeEntry(MsgEntryKind kind, UINT id, UINT code) const;
};

#define DECLARE_MESSAGE_MAP()                                  \
 protected:                                                    \
  static const AFX_MSGMAP* GetThisMessageMap();                \
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); } \
                                                               \
 public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                         \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                    \
    using ThisClass = theClass;                                        \
    using TheBaseClass = baseClass;                                    \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                              \
  {MsgEntryKind::End, 0, 0, nullptr, nullptr, nullptr, nullptr}                        \
  }                                                                                    \
  ;                                                                                    \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};           \
  return &map;                                                                         \
  }

#define ON_COMMAND(id, fn) \
  {MsgEntryKind::Command, (id), (id), static_cast<AFX_PMSG_COMMAND>(&ThisClass::fn), nullptr, nullptr, nullptr},
#define ON_COMMAND_RANGE(id, lastId, fn) \
  {MsgEntryKind::CommandRange, (id), (lastId), nullptr, static_cast<AFX_PMSG_RANGE>(&ThisClass::fn), nullptr, nullptr},
#define ON_UPDATE_COMMAND_UI(id, fn) \
  {MsgEntryKind::Update, (id), (id), nullptr, nullptr, static_cast<AFX_PMSG_UPDATE>(&ThisClass::fn), nullptr},
#define ON_UPDATE_COMMAND_UI_RANGE(id, lastId, fn) \
  {MsgEntryKind::Update, (id), (lastId), nullptr, nullptr, static_cast<AFX_PMSG_UPDATE>(&ThisClass::fn), nullptr},
#define ON_MESSAGE(message, fn) \
  {MsgEntryKind::Message, (message), (message), nullptr, nullptr, nullptr, static_cast<AFX_PMSG_MESSAGE>(&ThisClass::fn)},
#define ON_CONTROL(code, id, fn) \
  {MsgEntryKind::Control, (id), static_cast<UINT>(code), static_cast<AFX_PMSG_COMMAND>(&ThisClass::fn), nullptr, nullptr, nullptr},
#define ON_NOTIFY(code, id, fn)                                                                       \
  {MsgEntryKind::Notify, (id), static_cast<UINT>(code),                                               \
   std::bit_cast<AFX_PMSG_COMMAND>(                                                                   \
       static_cast<AFX_PMSG_NOTIFY>(static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(&ThisClass::fn))), \
   nullptr, nullptr, nullptr},
