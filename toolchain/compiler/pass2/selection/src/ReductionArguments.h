// The arguments that the grammar gives some reductions.
#pragma once

namespace yorva {

// The switches of a FUNCTION line, in their order on the line.
enum FunctionFlag : int { FF_OD, FF_OM, FF_OT, FF_OL, FF_OG, FF_OA, FF_ZP, FF_ORP, FF_ORPN, kFunctionFlags };

// The class of a segment that an EXTERN_SEGMENT_INFO line declares.
enum ExternSegmentKind : int { ES_Code, ES_Data, ES_Nvdata, ES_Table };

}  // namespace yorva
