/*
 * Adds one to the nice value of the calling thread, addressed by its thread id.
 */
#include "platform/core/threadpriority.h"

#include <sys/resource.h>
#include <unistd.h>

void LowerThreadPriority()
{
    const id_t self = id_t(::gettid());
    ::setpriority(PRIO_PROCESS, self, ::getpriority(PRIO_PROCESS, self) + 1);
}
