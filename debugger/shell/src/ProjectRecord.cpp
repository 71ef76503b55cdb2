#include "shell/ProjectRecord.h"

#include <numeric>

#include "platform/ui/Frame.h"
#include "project/ProjectFormat.h"

std::array<LONG*, 11> PlacementBlockFields(WINDOWPLACEMENT& wp) {
  return {reinterpret_cast<LONG*>(&wp.length),  reinterpret_cast<LONG*>(&wp.flags),
          reinterpret_cast<LONG*>(&wp.showCmd), &wp.ptMaxPosition.x,
          &wp.ptMaxPosition.y,                  &wp.ptMinPosition.x,
          &wp.ptMinPosition.y,                  &wp.rcNormalPosition.left,
          &wp.rcNormalPosition.right,           &wp.rcNormalPosition.top,
          &wp.rcNormalPosition.bottom};
}

void AppendRecordLong(std::vector<BYTE>& payload, DWORD value) {
  for (int shift = 0; shift < 32; shift += 8) payload.push_back(static_cast<BYTE>(value >> shift));
}

LONG ReadRecordLong(const std::vector<BYTE>& payload, std::size_t at) {
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | payload[at + static_cast<std::size_t>(i)];
  return static_cast<LONG>(value);
}

void AppendPlacementBlock(std::vector<BYTE>& payload, WINDOWPLACEMENT placement) {
  for (LONG* field : PlacementBlockFields(placement)) AppendRecordLong(payload, static_cast<DWORD>(*field));
}

WINDOWPLACEMENT ReadPlacementBlock(const std::vector<BYTE>& payload, std::size_t at) {
  WINDOWPLACEMENT placement;
  for (LONG* field : PlacementBlockFields(placement)) *field = ReadRecordLong(payload, at), at += 4;
  return placement;
}

bool WriteProjectRecord(std::ostream& out, BYTE type, std::vector<BYTE> payload) {
  std::vector<BYTE> record;
  project::AppendRecord(record, type, payload);
  out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  return static_cast<bool>(out);
}

void WriteFrameRecord(std::ostream& out, BYTE type, const CFrameWnd* frame, const std::vector<BYTE>& after) {
  WINDOWPLACEMENT placement;
  if (!frame || !frame->GetWindowPlacement(&placement)) return;
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, placement);
  payload.insert(payload.end(), after.begin(), after.end());
  WriteProjectRecord(out, type, std::move(payload));
}

BOOL ReadPlacementBody(const std::vector<BYTE>& body, WINDOWPLACEMENT* placement) {
  if (body.size() < 45 || std::accumulate(body.begin(), body.end(), 0u) % 256 != 0) return FALSE;
  project::RecordBody read(body);
  for (LONG* field : PlacementBlockFields(*placement)) read.Long(*field);
  return TRUE;
}
