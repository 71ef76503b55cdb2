// What the register windows know of each RegisterId (0 to 75): the register's name, the
// range text its change dialog shows, the largest value it takes, the width at which it
// is read and written, and the command and text of its item in the windows' pop-up menus.
#pragma once

#include "platform/afx/AfxTypes.h"
#include "target/RegMap.h"

struct RegisterIdRow {
  const char* name;
  const char* rangeText;
  ULONGLONG maximum;
  int bits;
  UINT command;
  const char* menuText;  // "&SP" for SP, else "Change <name with its accelerator>..."
};

// The row of the id; null outside 0 to 75.
const RegisterIdRow* FindRegisterIdRow(int id);
// The id whose pop-up command this is, or -1.
int RegisterIdOfCommand(UINT command);
// The id of a register name ("R0", "QR8" ...), or -1.
int RegisterIdOfName(const char* name);
