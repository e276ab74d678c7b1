#include "platform/ui/fontsetup.h"

#include <fontconfig/fontconfig.h>

#include <csignal>
#include <pthread.h>

FontSetupInBackground::FontSetupInBackground()
    : m_thread([] {
          // Signals stay with the threads that handle them.
          sigset_t all;
          sigfillset(&all);
          pthread_sigmask(SIG_BLOCK, &all, nullptr);
          FcInit();
      })
{}

FontSetupInBackground::~FontSetupInBackground()
{
    wait();
}

void FontSetupInBackground::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
