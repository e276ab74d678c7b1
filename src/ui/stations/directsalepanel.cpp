/*
 * Builds the direct-sale frame with its two stacked labels and returns plain pointers to them. The
 * labels belong to the frame and the frame to the given parent, so the returned struct owns
 * nothing.
 */
#include "ui/stations/directsalepanel.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

TDirectSalePanel TDirectSalePanel::Build(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    frame->setAutoFillBackground(true);
    frame->setFixedHeight(50);
    frame->setCursor(Qt::PointingHandCursor);
    auto *sale = new QVBoxLayout(frame);
    sale->setContentsMargins(2, 2, 2, 2);
    sale->setSpacing(0);
    const TDirectSalePanel built{frame, new QLabel(QStringLiteral("Účet přímého prodeje"), frame),
                                 new QLabel(QStringLiteral("-"), frame)};
    for (QLabel *label : {built.Caption, built.Price}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        sale->addWidget(label);
    }
    // Copied after the loop, so the caption keeps its bold face.
    QFont big = built.Caption->font();
    big.setPointSize(10);
    built.Caption->setFont(big);
    // Of the 50 pixels the border takes 4 and the margins 4; 26 here leave 16 for the price.
    built.Caption->setFixedHeight(26);
    return built;
}
