/*
 * Takes a plain text of limited length from the user and shows how much of the limit is used. A
 * change of the text runs limit, which cuts the excess and rewrites the counter, so Text gives
 * back what is already cut. Lengths are in UTF-16 units, as QString counts them: an emoji outside
 * the basic plane takes two.
 */
#include "ui/stations/stationtextform.h"

#include "platform/ui/dialogframe.h"
#include "platform/ui/fieldcaption.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

TStationTextForm::TStationTextForm(QWidget *owner, const QString &stationName, int maxLength)
    : QDialog(owner, FixedDialogFlags), m_maxLength(maxLength)
{
    setObjectName(QStringLiteral("TStationTextForm"));
    setWindowTitle(QStringLiteral("Zpráva na stanici %1").arg(stationName));
    auto *caption = new QLabel(QStringLiteral("&Text pro okno stanice %1:").arg(stationName), this);
    E_Text = new QPlainTextEdit(this);
    E_Text->setObjectName(QStringLiteral("E_Text"));
    // Tab moves on to the buttons instead of putting a tab character into the message.
    E_Text->setTabChangesFocus(true);
    NameByCaption(caption, E_Text);
    L_Count = new QLabel(this);
    L_Count->setObjectName(QStringLiteral("L_Count"));
    L_Count->setAlignment(Qt::AlignRight);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Odeslat"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole);

    auto *column = new QVBoxLayout(this);
    column->addWidget(caption);
    column->addWidget(E_Text);
    column->addWidget(L_Count);
    column->addWidget(buttons);

    // Some 60 characters a line and lines enough for a whole message, never narrower than the
    // title in the frame, never wider than the screen.
    const QFontMetrics metrics(E_Text->font());
    const int lineWidth = 60 * metrics.averageCharWidth();
    // For 200 characters 200 / 60 + 2 gives 5 lines; 1000 would give 18 and is held at 12.
    const int lines = std::clamp(maxLength / 60 + 2, 3, 12);
    E_Text->setMinimumSize(lineWidth, lines * metrics.lineSpacing() + 12);
    setMinimumWidth(std::max(TitleWidth(windowTitle()), lineWidth + 24));

    connect(E_Text, &QPlainTextEdit::textChanged, this, &TStationTextForm::limit);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No change has been signalled yet: this fills the counter before sizeHint measures the
    // dialog.
    limit();
    PlaceOverOwner(this, sizeHint());
}

QString TStationTextForm::Text() const
{
    return E_Text->toPlainText();
}

void TStationTextForm::limit()
{
    QString text = E_Text->toPlainText();
    if (text.size() > m_maxLength) {
        text.truncate(m_maxLength);
        // The cut may fall inside a surrogate pair; the half left over goes too, so the text can
        // end one unit below the limit.
        if (text.back().isHighSurrogate())
            text.chop(1);
        // Without the blocker setPlainText would signal a change and run limit again from inside
        // itself.
        const QSignalBlocker blocker(E_Text);
        E_Text->setPlainText(text);
        // setPlainText leaves the cursor at the start; typing should go on at the end.
        E_Text->moveCursor(QTextCursor::End);
    }
    L_Count->setText(QStringLiteral("%1 / %2").arg(text.size()).arg(m_maxLength));
}
