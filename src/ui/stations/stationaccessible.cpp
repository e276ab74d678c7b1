/*
 * Reports a panel's open and selected flags to assistive technology as the checked and selected
 * states of a grouping. The flags live as dynamic properties on the widget, which are both the
 * stored state and the sign by which the factory recognises a panel.
 */
#include "ui/stations/stationaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char *const OpenProperty = "stationOpen";
const char *const SelectedProperty = "stationSelected";

class StationAccessible : public QAccessibleWidget
{
public:
    explicit StationAccessible(QWidget *panel) : QAccessibleWidget(panel, QAccessible::Grouping) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = widget()->property(OpenProperty).toBool();
        state.selectable = true;
        state.selected = widget()->property(SelectedProperty).toBool();
        return state;
    }
};

QAccessibleInterface *stationFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // A property set to false is still valid: this asks whether the panel was marked, not whether
    // it is selected.
    if (widget && widget->property(SelectedProperty).isValid())
        return new StationAccessible(widget);
    return nullptr;
}

} // namespace

void MakeStationAccessible(QWidget &panel)
{
    // The static's initialiser installs the factory once, however many panels follow.
    static const bool installed = (QAccessible::installFactory(stationFactory), true);
    Q_UNUSED(installed);
    panel.setProperty(OpenProperty, false);
    panel.setProperty(SelectedProperty, false);
}

void SetStationState(QWidget &panel, bool open, bool selected)
{
    QAccessible::State changed;
    changed.checked = panel.property(OpenProperty).toBool() != open;
    changed.selected = panel.property(SelectedProperty).toBool() != selected;
    if (!changed.checked && !changed.selected)
        return;
    // Stored before the event goes out, as a client reacting to it reads the values through
    // state().
    panel.setProperty(OpenProperty, open);
    panel.setProperty(SelectedProperty, selected);
    QAccessibleStateChangeEvent event(&panel, changed);
    QAccessible::updateAccessibility(&event);
}
