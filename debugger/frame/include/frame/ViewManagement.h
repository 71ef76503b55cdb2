// View management beside the toggles of the application object: the register window's
// form, chosen from the group mask of its view class before the window is made.
#pragma once

#include <cstdint>

#include "platform/afx/AfxTypes.h"

// The class-wide group mask and form id of a register view class: bits 0x1 control,
// 0x2 exceptional, 0x4 general and (second class only) 0x8 coprocessor registers.
struct RegisterFormState {
  BYTE groupMask;
  int32_t formId;
};
extern RegisterFormState g_RegDialogForm;   // the register view without coprocessor registers
extern RegisterFormState g_RegDialog2Form;  // the one with them

// The form id for the state's mask (a mask of 0 first becomes all groups), stored in the
// state and returned.
int32_t ChooseRegisterForm(RegisterFormState& state, bool coprocessor);

class CMultiDocTemplate;
class CNqBaseApp;
class CView;
// A new window of the template (document, frame, initial update, shown): its view, or
// null when the template cannot make it.
CView* OpenTemplateWindow(CNqBaseApp& app, CMultiDocTemplate* docTemplate);
