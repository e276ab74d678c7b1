#pragma once

class QLabel;
class QStatusBar;
class QString;
class TKeyIndicator;

// The main window's status bar: the message line, the lasting mark while restore.dat cannot be
// written, the user and the Num and Caps lock keys.
class TMainStatusBar
{
public:
    explicit TMainStatusBar(QStatusBar *bar);

    QLabel *Message() const { return SB_Message; }
    void ShowUser(const QString &text);
    // `error` empty once restore.dat can be written again.
    void RecoveryFailing(const QString &error);

private:
    QLabel *SB_Message;
    QLabel *SB_User;
    QLabel *SB_Recovery;
    TKeyIndicator *SB_Num;
    TKeyIndicator *SB_Caps;
};
