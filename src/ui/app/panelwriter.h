#pragma once

#include "core/app/sbhandler.h"

class QLabel;

// The status line's writer for a status-bar panel shown as a label; once the label is gone it
// writes nothing.
TSBHandler::PanelWriter LabelPanelWriter(QLabel *panel);
