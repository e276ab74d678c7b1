#pragma once

// The two halves of the fonts' setup that start-up runs on another core (BackgroundTask).
// Reads fontconfig's configuration files and caches; nothing else may use fontconfig meanwhile.
void ReadFontConfiguration();
// Fills Qt's font database from it (the application must exist); Qt's own lock makes the first
// text measured meanwhile wait for it.
void ListFonts();
