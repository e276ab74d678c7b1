#pragma once

// Reads fontconfig's configuration files and caches, which Qt would otherwise read when the first
// text is measured. Start-up runs it on another core (BackgroundTask); nothing else may use
// fontconfig meanwhile.
void ReadFontConfiguration();
