#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPairingSession;
class TStationLink;

// "Stanice › Přidat stanici…": the administrator picks a station and opens a pairing; the page
// shows its one-time code and, as the station answers, its progress and result. Nothing here
// asks a question because of the network. Closing the page ends an open pairing.
class TPairingPage : public QDialog
{
    Q_OBJECT

public:
    TPairingPage(TStationLink &link, const QString &address, QWidget *parent = nullptr);
    ~TPairingPage() override;

    void B_ParovatClick();

protected:
    void done(int result) override;

private:
    void Refresh();
    void ShowStations();

    TStationLink &m_link;
    QPointer<TPairingSession> m_session;
    QComboBox *CB_Stanice;
    QPushButton *B_Parovat;
    QLineEdit *E_Kod;
    QLabel *L_Stav;
};
