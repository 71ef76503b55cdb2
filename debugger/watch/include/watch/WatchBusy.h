// The state in which the watch window's keys, menus and tab changes do nothing: the
// target runs, a step is in progress or the application is busy.
#pragma once

bool WatchTargetBusy();
