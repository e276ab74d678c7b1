#pragma once

struct TCommandLine;

// --export-prices and --import-prices: works in the data folder and gives the exit status.
int RunPriceListMode(const TCommandLine &commandLine);
