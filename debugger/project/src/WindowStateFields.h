// The fields of the windows' kept states in the order the project file holds them, for the
// writer and the reader alike: a visitor gets each field in turn (Block, Name, Long, Byte),
// so that one list of fields serves both directions. Shared by the closed windows' record
// and the open windows' records.
#pragma once

#include <string>

#include "project/ProjectFormat.h"
#include "shell/NqBaseApp.h"
#include "shell/ProjectRecord.h"

namespace project {

using App = CNqBaseApp;

// Each kept entry's fields in file order, for the writer and the reader alike.
template <class V>
void Visit(V& v, App::sourceWinPlacement& e) {
  v.Block(e.wp);
  v.Name(e.strUnit);
  v.Name(e.strFile);
  for (LONG* l : {&e.nTopLine, &e.nCursorRow, &e.nScrollPos, &e.nPlacementIndex}) v.Long(*l);
  for (BYTE* b : {&e.bShowLineNumber, &e.bShowAttribute, &e.bShowAddress}) v.Byte(*b);
  v.Long(e.nTabWidth);
  v.Byte(e.nTraceMode);
  v.Byte(e.bNoTraceOnForceBreak);
}
template <class V>
void Visit(V& v, App::dasmWinPlacement& e) {
  v.Block(e.wp);
  for (LONG* l : {&e.nTopWord, &e.nCursorLine, &e.nScrollPos, &e.nPlacementIndex}) v.Long(*l);
  for (BYTE* b : {&e.bShowAddress, &e.bShowCode, &e.bShowAttribute, &e.bVectorAsData, &e.nPcTraceMode,
                  &e.bNoTraceOnForceBreak})
    v.Byte(*b);
}
template <class V>
void Visit(V& v, App::codeWinPlacement& e) {
  v.Block(e.wp);
  for (LONG* l : {&e.nTopRow, &e.nScrollPos, &e.nDisplayMode}) v.Long(*l);
}
template <class V>
void Visit(V& v, App::dataWinPlacement& e) {
  v.Block(e.wp);
  for (LONG* l : {&e.nTopRow, &e.nScrollPos, &e.nDisplayMode}) v.Long(*l);
  v.Byte(e.bReverse);
}
template <class V>
void Visit(V& v, App::geneWinPlacement& e) {
  v.Block(e.wp);
  for (LONG* l : {&e.nTopRow, &e.nScrollPos, &e.nDisplayMode}) v.Long(*l);
  v.Byte(e.bReverse);
  v.Byte(e.nSegment);
}
template <class V>
void Visit(V& v, App::sfrWinPlacement& e) {
  v.Block(e.wp);
  for (LONG* l : {&e.nTopRow, &e.nSelectedRow, &e.nScrollPos, &e.nReserved}) v.Long(*l);
}
template <class V>
void Visit(V& v, App::traceWinPlacement& e) {
  v.Block(e.wp);
  for (LONG* l : {&e.nTopRow, &e.nScrollPos, &e.nDisplayMode}) v.Long(*l);
}
template <class V>
void Visit(V& v, App::stackWinPlacement& e) {
  v.Block(e.wp);
  for (LONG* l : {&e.nTopRow, &e.nScrollPos, &e.nDisplayMode, &e.nRadix}) v.Long(*l);
}
template <class V>
void Visit(V& v, App::realtimeDataWinPlacement& e) {
  v.Block(e.wp);
  v.Long(e.nTopRow);
  v.Byte(e.nDisplayWidth);
  v.Byte(e.nSegment);
}

struct Encoder {
  PayloadWriter& w;
  void Block(WINDOWPLACEMENT& p) {
    for (LONG* field : PlacementBlockFields(p)) w.Long(*field);
  }
  void Name(CString& s) { w.LongText(s.str(), "a kept source window's name"); }
  void Long(LONG& l) { w.Long(l); }
  void Byte(BYTE& b) { w.Byte(b); }
  void Flag(BOOL& f) { w.Flag(f); }
  template <class T>
  void List(BOOL& flag, std::vector<T>& list, const char* what) {
    w.Flag(flag);
    w.Count(list.size(), what);
    for (T& e : list) Visit(*this, e);
  }
};

struct Decoder {
  RecordBody& body;
  void Block(WINDOWPLACEMENT& p) {
    for (LONG* field : PlacementBlockFields(p)) body.Long(*field);
  }
  void Name(CString& s) {
    std::string text;
    if (body.LongText(text)) s = text.c_str();
  }
  void Long(LONG& l) { body.Long(l); }
  void Byte(BYTE& b) { body.Byte(b); }
  void Flag(BOOL& f) { body.Flag(f); }
  template <class T>
  void List(BOOL& flag, std::vector<T>& list, const char* /*what*/) {
    body.Flag(flag);
    BYTE count = 0;
    if (!body.Byte(count)) return;
    for (BYTE i = 0; i < count && !body.AtEnd(); ++i) {
      T entry;
      Visit(*this, entry);
      if (body.Damaged()) return;
      list.push_back(entry);
    }
  }
};

}  // namespace project
