/*
 * Packs the four version numbers set by the build into one value.
 */
#include "platform/core/exeversion.h"

TExeVersion GetExeVersion()
{
    return {VELMORIN_VERSION_MAJOR, VELMORIN_VERSION_MINOR, VELMORIN_VERSION_RELEASE,
            VELMORIN_VERSION_BUILD};
}
