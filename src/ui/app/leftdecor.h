#pragma once

#include <QPixmap>
#include <QWidget>

// The narrow strip at the main window's left edge: a gradient with the program's name, a picture,
// at its foot.
class TLeftDecor : public QWidget
{
public:
    explicit TLeftDecor(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap Img_LeftDecor;
};
