#pragma once

// Puts the calling thread one step below the priority of the thread that created it (its nice
// value one higher; on Linux a nice value belongs to each thread).
void LowerThreadPriority();
