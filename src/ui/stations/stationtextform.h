#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// "Zpráva na stanici": the text for a station's window, wide enough for its title and with
// room to see a whole message of `maxLength` characters; it takes no more than that.
class TStationTextForm : public QDialog
{
    Q_OBJECT

public:
    TStationTextForm(QWidget *owner, const QString &stationName, int maxLength);

    QString Text() const;

private:
    void limit();

    const int m_maxLength;
    QPlainTextEdit *E_Text;
    QLabel *L_Count;
};
