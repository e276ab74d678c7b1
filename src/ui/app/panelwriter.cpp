/*
 * The returned writer holds its label weakly, so it may outlive it.
 */
#include "ui/app/panelwriter.h"

#include <QLabel>
#include <QPointer>

TSBHandler::PanelWriter LabelPanelWriter(QLabel *panel)
{
    return [label = QPointer<QLabel>(panel)](const QString &text) {
        if (label)
            label->setText(text);
    };
}
