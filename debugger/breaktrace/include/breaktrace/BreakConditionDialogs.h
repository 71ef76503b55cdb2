// The "Break conditions" dialogs: the single-channel one (195) for targets without RAM
// data-match breaks, the two-channel one (250) for those with them, and the one with a
// match count per channel (25834) for kinds 5, 7 and 8. Each shows the switches of the
// execution command's break-condition flag word, the PC match break of the address
// break list and the RAM data-match channels with their status record.
//
// OK checks every field before it changes anything: a refused field shows its message,
// takes the focus and leaves every record and the target as they were. Only then are the
// records replaced and the flag word, the external-break edges and the trace count
// sent; the PC and RAM matches reach the target with the next run.
#pragma once

#include "platform/ui/Dialog.h"
#include "target/BreakCollections.h"
#include "target/ConditionLists.h"

class CExecutionCommand;

// One RAM data-match channel as its controls hold it.
struct RamChannelFields {
  int on = 0;
  CString address, addressMask;
  int access = 0;  // "Read", "Write", "Read/Write"
  int specifyData = 0;
  CString data, dataMask;
  int width = 0;    // "Byte", "Word"
  int compare = 0;  // "Equal", "Not Equal"
  int passCount = 0;
  CString matchCount, countValue;
  // A word compare with data: the pass count cannot follow it.
  bool IsWord() const { return specifyData && width == 1; }
};

// What a passed OK writes.
struct BreakConditionPlan {
  CTmpBrkPointNode pc;
  CRamDataMatchBrkNode channel[2];
  CDataMatchStatusNode status;
  DWORD traceCount = 0;
};

class CBreakConditionFields : public CDialog {
 public:
  enum {
    IDC_TRACE_COUNT_BREAK = 1192,
    IDC_EXT_BREAK1 = 1194,
    IDC_EXT_BREAK2 = 1195,
    IDC_POWER_DOWN = 1197,
    IDC_ADDRESS_BREAK = 1077,
    IDC_ROM_NA = 1103,
    IDC_RAM_NA = 1523,
    IDC_EDGE1 = 1136,
    IDC_EDGE2 = 1138,
    IDC_TRACE_COUNT = 1129,
    IDC_BREAK_ADDRESS = 1228,
    IDC_PASS_COUNT = 1536,
    IDC_PASS_SET = 1589,
    IDC_COUNT_VALUE = 1595,
    IDC_COMBINATION = 1172,
    IDC_HELP = 9,
  };
  // The controls of a channel, channel 1 first.
  struct ChannelIds {
    UINT on, address, mask, access, specify, data, dataMask, width, compare;
    UINT addressLabel, maskLabel, accessLabel, dataLabel, dataMaskLabel, widthLabel, compareLabel;
    UINT passCount, matchCount, countValue, set, countLabels[3];
  };
  static const ChannelIds kChannelIds[2];

  // OK on the member values; TRUE when the dialog may close.
  BOOL Accept();
  // ">>" / "Set>>": the pass count text, as typed, into the count display once it is a
  // count of 1 to 65536; an empty text does nothing.
  BOOL CopyPassCount();
  BOOL CopyMatchCount(int channel);
  // The id of the control the last refusal named.
  UINT RefusedControl() const { return m_nRefused; }
  // The dialog's enable rules on the member values.
  virtual void ApplyEnableRules();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // The handlers: the control values taken, then the enable rules.
  void OnSwitchClicked();
  void OnPassSet();
  void OnMatchSet1();
  void OnMatchSet2();
  void OnHelp() {}

  int m_bTraceCountBreak = 0, m_bExtBreak1 = 0, m_bExtBreak2 = 0, m_bPowerDown = 0, m_bAddressBreak = 0;
  int m_bRomNa = 0, m_bRamNa = 0;
  int m_nEdge1 = -1, m_nEdge2 = 0;  // 0 falling ("L edge"), 1 rising ("H edge")
  CString m_strTraceCount, m_strBreakAddress, m_strPassCount, m_strCountValue;
  RamChannelFields m_Channel[2];
  int m_nCombination = 0;  // "OR", "AND"
  CExecutionCommand* m_pExecCmd;

  DECLARE_MESSAGE_MAP()

 protected:
  CBreakConditionFields(UINT templateId, CWnd* parent);
  // The dialog's shape.
  virtual int ChannelCount() const { return 2; }
  virtual bool CountsPerChannel() const { return false; }
  virtual bool OffersTraceCount() const { return true; }
  virtual DWORD EmptyTraceCount() const { return 0x40000; }
  virtual bool ReadsExternalBreak() const;
  virtual bool UsesPassCountFeatureForAddressBreak() const { return false; }
  // The RAM match pass count of the channel can be used with these comparisons.
  virtual bool IsPassCountUsable(int channel) const;
  virtual void ReadExternalBreaks();
  virtual void SendExternalBreaks();
  // The channels whose match count and count value an opening shows.
  virtual int ShownCountChannels() const { return 1; }
  virtual void FillHistories();

  // The combo box's text limit of 300 and its list from history n (m_History[n]).
  void fillHistory(UINT id, int list);
  void enable(UINT id, bool on);
  void enableAll(std::initializer_list<UINT> ids, bool on);
  void applyChannelRules(int channel);
  void applyCountRule(int channel);
  bool running() const;

 private:
  void readConditions();
  void showRecords();
  void readStatusTexts(const CDataMatchStatusNode& status);
  BOOL checkAll(BreakConditionPlan* plan);
  BOOL checkAddressBreak(BreakConditionPlan* plan);
  BOOL checkCounts(BreakConditionPlan* plan);
  BOOL checkChannel(int channel, CRamDataMatchBrkNode* node);
  BOOL checkTraceCount(BreakConditionPlan* plan);
  void apply(const BreakConditionPlan& plan);
  void keepHistories();
  BOOL refuse(UINT control);
  UINT m_nRefused = 0;
};

// The single-channel dialog: an address break, one external break, no RAM channels.
class CBreakConditionDialog : public CBreakConditionFields {
 public:
  enum { IDD = 195 };
  explicit CBreakConditionDialog(CWnd* parent = nullptr) : CBreakConditionFields(IDD, parent) {}
  void ApplyEnableRules() override;

 protected:
  int ChannelCount() const override { return 0; }
  DWORD EmptyTraceCount() const override { return 0x3FFFF; }
  bool UsesPassCountFeatureForAddressBreak() const override { return true; }
  void FillHistories() override;
};

// Two RAM channels sharing one RAM match pass count.
class CBreakCondition2Dialog : public CBreakConditionFields {
 public:
  enum { IDD = 250 };
  explicit CBreakCondition2Dialog(CWnd* parent = nullptr) : CBreakConditionFields(IDD, parent) {}
};

// Two RAM channels, each with its own match count; no trace count break; the second
// external break on kinds 7 and 8.
class CBreakCondition3Dialog : public CBreakConditionFields {
 public:
  enum { IDD = 25834 };
  explicit CBreakCondition3Dialog(CWnd* parent = nullptr) : CBreakConditionFields(IDD, parent) {}
  void ApplyEnableRules() override;

 protected:
  bool CountsPerChannel() const override { return true; }
  bool OffersTraceCount() const override { return false; }
  bool ReadsExternalBreak() const override;
  bool IsPassCountUsable(int channel) const override;
  void ReadExternalBreaks() override;
  void SendExternalBreaks() override;
  int ShownCountChannels() const override;
};
