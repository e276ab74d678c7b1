#pragma once

// The libFuzzer start of a target that needs Qt and the run's folder and nothing more. Included
// once, by the target's own file; a target with more to set up defines its own.
#include "fuzzenv.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::Init(argc, argv);
    return 0;
}
