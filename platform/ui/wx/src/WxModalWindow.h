// What the toolkit windows of dialogs and property sheets share: the window that owns
// them, and the ends of their window. The close box and Esc are the object's Cancel (the
// toolkit never closes the window by itself); a window the toolkit destroys on its own
// (the program ends) is told to the object; destroying it ends its modal loop first.
#pragma once

#include <functional>

class CWnd;
class wxCloseEvent;
class wxDialog;
class wxKeyEvent;
class wxWindow;
class wxWindowDestroyEvent;

// The native window of the parent frame, else the main window's; null without either.
wxWindow* OwnerWindowOf(CWnd* parent);

class CWxModalWindow {
 public:
  CWxModalWindow(std::function<void()> cancel, std::function<void()> gone)
      : m_cancel(std::move(cancel)), m_gone(std::move(gone)) {}
  ~CWxModalWindow() { Destroy(); }
  CWxModalWindow(const CWxModalWindow&) = delete;
  CWxModalWindow& operator=(const CWxModalWindow&) = delete;

  void Attach(wxDialog* dialog);
  wxDialog* Get() const { return m_pDialog; }
  void Destroy();
  int RunModal(int closed);
  void EndModal(int result);

 private:
  void OnCloseWindow(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnWindowDestroyed(wxWindowDestroyEvent& event);

  std::function<void()> m_cancel;
  std::function<void()> m_gone;
  wxDialog* m_pDialog = nullptr;
};
