#pragma once

#include "core/eet/eetsettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The settings page "EET": registering the payments with the Financial Administration, the [EET]
// keys of settings.ini, and the till's certificate taken with "Načíst certifikát…".
class TEetPage : public QWidget
{
    Q_OBJECT

public:
    // `dataFolder` keeps the certificate.
    TEetPage(const QString &settingsPath, const QString &dataFolder, QWidget *parent);

    // Writes [EET] when anything changed and hands the settings to the running desk.
    void Save();
    TEetSettings Edited() const;

    // Takes a PKCS#12 file with its password (the button asks for both).
    bool ImportCertificate(const QString &file, const QByteArray &password);

private:
    void B_CertifikatClick();
    void ShowCertificate();
    void ShowProblem();

    QString m_settingsPath;
    QString m_dataFolder;
    TEetSettings m_loaded;
    bool m_certificateChanged = false;
    QCheckBox *CB_Zapnuto;
    QLineEdit *E_DIC;
    QLineEdit *E_Provozovna;
    QLineEdit *E_Pokladna;
    QComboBox *CB_Adresa;
    QSpinBox *SE_Cekani;
    QCheckBox *CB_TiskPOK;
    QLineEdit *E_CA;
    QLabel *L_Certifikat;
    QLabel *L_Problem;
    QPushButton *B_Certifikat;
};
