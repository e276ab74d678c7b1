#pragma once

#include <QWidget>

class QPushButton;
class QTreeWidget;
class TValidateEdit;

// The settings page "Stanice": the port the desk listens on for its stations (0: no link) and
// the paired stations with their fingerprints, each removable with "Odebrat".
class TStationsPage : public QWidget
{
    Q_OBJECT

public:
    TStationsPage(const QString &settingsPath, const QString &pairingsPath, QWidget *parent);

    // Writes the port into settings.ini when it was changed; it counts from the next start.
    void Save();

private:
    void Fill();
    void B_OdebratClick();

    QString m_settingsPath;
    QString m_pairingsPath;
    QString m_loadedPort;
    TValidateEdit *JVVE_StationPort;
    QTreeWidget *TV_Stanice;
    QPushButton *B_Odebrat;
};
