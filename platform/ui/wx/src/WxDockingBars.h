// The docking bars of a frame on the toolkit's pane manager: the child-window area is the
// centre pane, every sizing bar a pane with its title around it. The bar objects hold the
// places; what the user changes (docked elsewhere, floated, sized, closed) is read back
// into them before each change of the program and before they are saved.
#pragma once

#include <map>
#include <memory>

class CSizingControlBar;
class wxAuiManager;
class wxFrame;
class wxWindow;

class CWxDocking {
 public:
  CWxDocking(wxFrame* frame, wxWindow* desktop);
  ~CWxDocking();
  CWxDocking(const CWxDocking&) = delete;
  CWxDocking& operator=(const CWxDocking&) = delete;

  // The bar's pane made or brought up to the bar object.
  void Sync(CSizingControlBar& bar);
  // What the user did to every pane goes into its bar object.
  void ReadBack();

 private:
  struct Applied;
  void readBack(CSizingControlBar& bar, Applied& applied);
  wxWindow* makePane(CSizingControlBar& bar);

  wxFrame* m_pFrame;
  std::unique_ptr<wxAuiManager> m_pManager;
  std::map<CSizingControlBar*, std::unique_ptr<Applied>> m_applied;
};

// The toolkit's control of a bar's content (tree or text control), in the pane's window.
void CreateToolkitBarContent(CSizingControlBar& bar, wxWindow* pane);
