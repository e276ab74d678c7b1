/*
 * Hands the name to pthreads for the thread that calls.
 */
#include "platform/core/threadname.h"

#include <pthread.h>

void NameThisThread(const char *name)
{
    ::pthread_setname_np(::pthread_self(), name);
}
