// The message table of Pelx, texts as the users know them.
#include "Messages.h"

namespace pelx {
namespace {

struct Entry {
  Msg msg;
  const char* text;
};

constexpr Entry kMessages[] = {
    {Msg::Memory, "102 : insufficient memory"},
    {Msg::FileNameTooLong, "153 : File name too long (255 characters)"},
    {Msg::OpenInputName, "154 : Unable to open Input_file"},
    {Msg::IncorrectFormat, "157 : Incorrect file format"},
    {Msg::BadSyntax, "158 : Bad syntax on command line"},
    {Msg::InvalidRange, "159 : Invalid conversion range"},
    {Msg::NoTargetOrRange, "160 : /Ttarget option or /R option is not specified"},
    {Msg::PassTooLong, "162 : Pass name too long (255 characters)"},
    {Msg::InvalidPass, "163 : Invalid Pass name"},
    {Msg::TooManyRanges, "164 : /R (start_addr, end_addr) too much (32 sets)"},
    {Msg::Overlap, "166 : address overlap"},
    {Msg::TooManyInputs, "168 : Number of input files exceed maximum (16 files)"},
    {Msg::OutputNotGiven, "170 : Output file name not given"},
    {Msg::OutputTooLong, "171 : Output file name too long (255 characters)"},
    {Msg::OutputBaseTooLong, "172 : Output file base name too long (32 characters)"},
    {Msg::InvalidOutput, "173 : Invalid output file name"},
    {Msg::ResponseTooLong, "174 : Response file name too long (255 characters)"},
    {Msg::InvalidResponse, "175 : Invalid response file name"},
    {Msg::SecondResponse, "176 : Bad syntax on command line"},
    {Msg::OpenResponse, "177 : Unable to open response file"},
    {Msg::NoInputBeforeAl, "178 : No input file before /AL option"},
    {Msg::SecondAl, "179 : Bad syntax on command line"},
    {Msg::NoInputs, "180 : Input files not given"},
    {Msg::NvFile, "181 : XNV/SNV files are not supporting"},
    {Msg::Overflow, "182 : Command line buffer overflow"},
    {Msg::CloseResponse, "183 : Unable to close response file"},
    {Msg::TmiNotFound, "201 : file not found : TMI file"},
    {Msg::CloseTmi, "207 : Unable to close TMI file"},
    {Msg::TmiFormat, "208 : Invalid  TMI file format"},
    {Msg::IntelFormat, "309 : Invalid Extended Intel HEX format"},
    {Msg::SFormat, "310 : Invalid Motorola S format"},
    {Msg::IntelNoEnd, "311 : Invalid Extended Intel HEX format"},
    {Msg::SNoEnd, "312 : Invalid Motorola S format"},
    {Msg::Checksum, "313 : Checksum failure"},
    {Msg::OpenInput, "314 : Unable to open Input Files"},
    {Msg::CloseInput, "315 : Unable to close Input Files"},
    {Msg::OpenIntel, "351 : Unable to open Extended Intel HEX"},
    {Msg::ReadIntel, "352 : Unable to read Extended Intel HEX"},
    {Msg::OpenS, "353 : Unable to open Motorola S"},
    {Msg::ReadS, "354 : Unable to read Motorola S"},
    {Msg::WriteIntel, "355 : Unable to write to Extended Intel HEX"},
    {Msg::WriteS, "356 : Unable to write to Motorola S"},
    {Msg::CloseIntel, "357 : Unable to close Extended Intel HEX"},
    {Msg::CloseS, "358 : Unable to close Motorola S"},
    {Msg::OpenLog, "359 : Unable to open *.LOG"},
    {Msg::WriteLog, "360 : Unable to write to *.LOG"},
    {Msg::CloseLog, "361 : Unable to close to *.LOG"},
    {Msg::RemoveIntel, "362 : Unable to remove to Extended Intel HEX"},
    {Msg::RemoveS, "363 : Unable to remove to Motorola S"},
    {Msg::AddressRange, "370 : Out of Address Range"},
    {Msg::Duplicate, "372 : Duplicate Address Detection"},
    {Msg::OutsideRanges, "373 : Out of Address Range"},
    {Msg::EnvTooLong, "901 : Internal_Error_901"},
    {Msg::EnvQuery, "902 : Internal_Error_902"},
};

}  // namespace

std::string messageText(Msg msg) {
  for (const Entry& e : kMessages)
    if (e.msg == msg) return e.text;
  return "999 : Internal_Error_999";
}

}  // namespace pelx
