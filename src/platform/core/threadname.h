#pragma once

// Names the calling thread as `top -H`, a debugger and /proc/PID/task/TID/comm show it; at most
// 15 characters are kept.
void NameThisThread(const char *name);
