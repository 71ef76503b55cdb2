// Removal of unreferenced CODE and TABLE segments after pass 1: whatever the absolute
// code and the initialisation tables reach through the references that fix-ups record
// stays linked; every other CODE or TABLE segment part is flagged not linked, and the
// segments that lost parts are laid out again from the parts that remain.
#pragma once

namespace trel {

struct Link;

void remove_unreferenced_segments(Link& link);

}  // namespace trel
