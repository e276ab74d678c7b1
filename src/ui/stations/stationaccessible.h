#pragma once

class QWidget;

// Tells assistive technology what a station panel (or the direct-sale panel) shows besides its
// name and texts: its account open, as a checked state, and the selection. The panels call it at
// every change; it reports only what changed.
void SetStationState(QWidget &panel, bool open, bool selected);
