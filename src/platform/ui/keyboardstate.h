#pragma once

// The toggle state of the lock keys, asked of the X server; off where there is no X display.
enum class LockKey
{
    NumLock,
    CapsLock
};
bool IsKeyToggled(LockKey key);
