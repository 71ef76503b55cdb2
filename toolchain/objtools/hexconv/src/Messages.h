// The numbered messages of Pelx, raised by name. Several numbers share one text; the
// number tells the place.
#pragma once

#include <string>

namespace pelx {

enum class Msg {
  None = 0,
  Memory = 102,
  FileNameTooLong = 153,
  OpenInputName = 154,
  IncorrectFormat = 157,
  BadSyntax = 158,
  InvalidRange = 159,
  NoTargetOrRange = 160,
  PassTooLong = 162,
  InvalidPass = 163,
  TooManyRanges = 164,
  Overlap = 166,
  TooManyInputs = 168,
  OutputNotGiven = 170,
  OutputTooLong = 171,
  OutputBaseTooLong = 172,
  InvalidOutput = 173,
  ResponseTooLong = 174,
  InvalidResponse = 175,
  SecondResponse = 176,
  OpenResponse = 177,
  NoInputBeforeAl = 178,
  SecondAl = 179,
  NoInputs = 180,
  NvFile = 181,
  Overflow = 182,
  CloseResponse = 183,
  TmiNotFound = 201,
  CloseTmi = 207,
  TmiFormat = 208,
  IntelFormat = 309,
  SFormat = 310,
  IntelNoEnd = 311,
  SNoEnd = 312,
  Checksum = 313,
  OpenInput = 314,
  CloseInput = 315,
  OpenIntel = 351,
  ReadIntel = 352,
  OpenS = 353,
  ReadS = 354,
  WriteIntel = 355,
  WriteS = 356,
  CloseIntel = 357,
  CloseS = 358,
  OpenLog = 359,
  WriteLog = 360,
  CloseLog = 361,
  RemoveIntel = 362,
  RemoveS = 363,
  AddressRange = 370,
  Duplicate = 372,
  OutsideRanges = 373,
  EnvTooLong = 901,
  EnvQuery = 902,
};

// "NNN : text"
std::string messageText(Msg msg);

}  // namespace pelx
