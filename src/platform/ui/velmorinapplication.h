#pragma once

#include <QApplication>

// The application object; an exception that escapes an event handler ends up in the error
// report instead of ending the program. Handlers guard themselves first (Guarded): unwinding
// through Qt's own frames skips their clean-up, so this is only the last net.
class VelmorinApplication : public QApplication
{
    Q_OBJECT
public:
    VelmorinApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
