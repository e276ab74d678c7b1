#pragma once

// The program's version, compiled in from the build.
struct TExeVersion
{
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
};

TExeVersion GetExeVersion();
