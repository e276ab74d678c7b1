#pragma once

#include <thread>

// Reads the font configuration (fontconfig's files and caches) on another core while the
// application starts: the first text the program measures then finds it ready instead of
// reading it first. wait(), and the destructor, join the thread; nothing else may use fontconfig
// before.
class FontSetupInBackground
{
public:
    FontSetupInBackground();
    ~FontSetupInBackground();
    FontSetupInBackground(const FontSetupInBackground &) = delete;
    FontSetupInBackground &operator=(const FontSetupInBackground &) = delete;

    void wait();

private:
    std::thread m_thread;
};
