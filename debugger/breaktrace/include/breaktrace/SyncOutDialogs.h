// The sync-out point dialogs. "Add sync out point" (138) turns its two fields, each one
// or more address expressions separated by blanks or commas, into even code addresses;
// "Sync out points" (222) shows the target layer's two lists, read back from the
// emulator, and sends them after every Add, Delete and Clear.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "target/ConditionLists.h"

class QuarnJ5;

class CSyncOutPointAddDialog : public CDialog {
 public:
  enum { IDD = 138, IDC_START = 1135, IDC_END = 1289, IDC_HELP = 9 };
  explicit CSyncOutPointAddDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnHelp();
  // OK's checks on the two texts; TRUE with both address lists made (nothing changes
  // when one text is refused).
  BOOL Accept(const CString& start, const CString& end);

  CComboBox m_cbStart, m_cbEnd;
  CString m_strStart, m_strEnd;
  std::vector<DWORD> m_StartAddresses, m_EndAddresses;

  DECLARE_MESSAGE_MAP()
};

// The add dialog's addresses merged into the two lists by the rules of the list dialog:
// each list takes at most `limit` points, an address of the other list is refused (7117,
// 7116) and ends that list's walk, an address already there is passed over; 7109 once
// when a list was full. The points are enabled; `onAdded` hears each one that went in
// (its list: 0 start, 1 end).
void MergeSyncOutPoints(const CSyncOutPointAddDialog& added, WORD limit,
                        const std::function<void(int list, const CTriggerNode& point)>& onAdded = {});

class CSyncOutPointList1Dialog : public CDialog {
 public:
  enum {
    IDD = 222,
    IDC_START_LIST = 1039,
    IDC_END_LIST = 1048,
    IDC_ADD = 1140,
    IDC_DELETE = 1145,
    IDC_CLEAR = 1149,
    IDC_JUMP = 1153,
    IDC_HELP = 9,
  };
  explicit CSyncOutPointList1Dialog(CWnd* parent = nullptr);
  ~CSyncOutPointList1Dialog() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL DestroyWindow() override;
  void OnAdd();
  void OnDelete();
  void OnClear();
  void OnJump();
  void OnHelp();
  void OnStartChanged(NMHDR*, LRESULT* result) { OnListChanged(0, result); }
  void OnEndChanged(NMHDR*, LRESULT* result) { OnListChanged(1, result); }

  CListCtrl m_lcStart, m_lcEnd;
  CSyncOutTriggerCollection* m_pStartPoints;
  CSyncOutTriggerCollection* m_pEndPoints;
  QuarnJ5* m_pDbgInfo;
  int m_nActiveList = 0;
  CFont m_Font;

  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl& list(int which) { return which == 0 ? m_lcStart : m_lcEnd; }
  void insertColumns(CListCtrl& rows);
  void insertRow(CListCtrl& rows, const CTriggerNode& point);
  void FreeRowRecords();
  void enable(int id, BOOL on);
  void OnListChanged(int which, LRESULT* result);
  void sendLists();
};

// The Run menu's Add sync out point (through the dialog given, run modally) and List
// sync out points.
void AddSyncOutPoints(CSyncOutPointAddDialog& dialog);
void AddSyncOutPointsFromMenu();
void OpenSyncOutPointList();
