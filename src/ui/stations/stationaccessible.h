#pragma once

class QWidget;

// Makes assistive technology see `panel` as a station (or the direct-sale account): besides its
// name and texts, its account open, as a checked state, and the selection. First thing in the
// panel's making, before anything asks for its accessible interface.
void MakeStationAccessible(QWidget &panel);
// The panels call it at every change; it reports only what changed.
void SetStationState(QWidget &panel, bool open, bool selected);
