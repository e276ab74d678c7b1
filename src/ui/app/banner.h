#pragma once

#include <QWidget>

// The program's banner: a dark blue gradient with a bold light text, across the top of the logon
// and the user management dialogs.
class TBanner : public QWidget
{
public:
    TBanner(const QString &text, int pointSize, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_pointSize;
};
