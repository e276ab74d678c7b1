/*
 * Shows a station's lock state as a short word over its panel, with a full sentence as tooltip and
 * accessible description. SetLock derives text, colour and visibility afresh from the given state,
 * so nothing carries over from the previous one.
 */
#include "ui/stations/lockmark.h"

TLockMark::TLockMark(QWidget *panel) : QLabel(panel)
{
    setObjectName(QStringLiteral("LockMark"));
    // Under the start button, left of the link mark's dot.
    setGeometry(60, 27, 77, 13);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);
    // Clicks go to the panel under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TLockMark::SetLock(TStationLinkState::LockState lock)
{
    using State = TStationLinkState::LockState;
    m_lock = lock;
    // Both failures are red. UnlockFailed shows the same word as Locked, so only the colour and
    // the tooltip tell them apart.
    const bool failed = lock == State::LockFailed || lock == State::UnlockFailed;
    QString text, tip;
    if (lock == State::Locked) {
        text = QStringLiteral("zamčeno");
        tip = QStringLiteral("Stanice je zamčena.");
    } else if (lock == State::LockFailed) {
        text = QStringLiteral("nezamčeno!");
        tip = QStringLiteral("Stanici se nepodařilo zamknout.");
    } else if (lock == State::UnlockFailed) {
        text = QStringLiteral("zamčeno");
        tip = QStringLiteral("Stanici se nepodařilo odemknout.");
    }
    setText(text);
    setToolTip(tip);
    setAccessibleName(text);
    setAccessibleDescription(tip);
    // The colour is set on every call, so a red left by a failure turns black again with the next
    // ordinary state.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, failed ? QColor(200, 0, 0) : QColor(0, 0, 0));
    setPalette(colours);
    // States without a branch above leave the text empty, and that hides the label.
    setVisible(!text.isEmpty());
}
