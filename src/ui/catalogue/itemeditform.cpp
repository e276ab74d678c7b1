/*
 * Builds a one-line dialog for a goods entry and writes the result into the catalogue it was
 * given. The constructor creates the fields, fills them from the entry or with defaults, and
 * places them by font metrics over blanks in a single label. Enter leads from field to field to
 * the save button, whose handler checks the name, brings the price into range and only then adds
 * or replaces the entry. The rate selector exists only under some settings, so CB_Sazba may be
 * null wherever it is used.
 */
#include "ui/catalogue/itemeditform.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/settings/settings.h"
#include "core/settlement/settlementtexts.h"
#include "platform/core/regionalsettings.h"
#include "platform/ui/dialogframe.h"
#include "platform/ui/fieldcaption.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/validateedit.h"
#include "ui/app/dialogstyle.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// The blanks reserve the room for the two edits: the label is built from these strings and
// placeControls() measures the same ones, so changing a count resizes its edit and shifts what
// follows.
const QString NameLead = QStringLiteral("Název:");
const QString NameBlanks = QString(33, u' ');
const QString PriceLead = QStringLiteral("cena:");
const QString PriceBlanks = QString(15, u' ');
const QColor Green(0, 128, 0);

} // namespace

TItemEditForm::TItemEditForm(QWidget *owner, int index, GoodsCatalogue &catalogue,
                             const TSettings &settings)
    : QDialog(owner, FixedDialogFlags), FIndex(index), m_catalogue(catalogue)
{
    setWindowTitle(QStringLiteral("Úprava položky zboží"));

    L_1 = new QLabel(NameLead + NameBlanks + PriceLead + PriceBlanks + QStringLiteral("%s."), this);
    L_1->setObjectName(QStringLiteral("L_1"));
    L_1->setTextFormat(Qt::PlainText);
    QFont bold = L_1->font();
    bold.setBold(true);
    L_1->setFont(bold);
    L_1->setText(L_1->text().replace(QStringLiteral("%s"), settings.Mena));

    E_NazevZbozi = new TValidateEdit(TValidateEdit::Kind::AnyText, this);
    E_NazevZbozi->setObjectName(QStringLiteral("E_NazevZbozi"));
    // One label captions both fields: each is named by its own words of it.
    E_NazevZbozi->setAccessibleName(CaptionName(NameLead));
    E_NazevZbozi->setMaxLength(GoodsCatalogue::MaxNameBytes);
    StyleDialogEdit(E_NazevZbozi);
    E_NazevZbozi->setTextColour(Green);

    JVVE_Cost = new TValidateEdit(TValidateEdit::Kind::Real, this);
    JVVE_Cost->setObjectName(QStringLiteral("JVVE_Cost"));
    JVVE_Cost->setAccessibleName(CaptionName(PriceLead) + u' ' + settings.Mena);
    JVVE_Cost->setDecimals(2);
    // Every price of the range fits the list and the journals; negative stays possible (a
    // bottle deposit given back).
    JVVE_Cost->setMinimum(-MaxPrice);
    JVVE_Cost->setMaximum(MaxPrice);
    StyleDialogEdit(JVVE_Cost);

    BB_Save = new QPushButton(QStringLiteral("Uložit"), this);
    BB_Save->setObjectName(QStringLiteral("BB_Save"));
    // The event filter is not installed on the button, so Enter presses it once the focus has
    // arrived there.
    BB_Save->setAutoDefault(true);

    if (settings.DphPodlePolozek && !settings.Neplatce) {
        L_Sazba = new QLabel(QStringLiteral("Sazba DPH:"), this);
        L_Sazba->setObjectName(QStringLiteral("L_Sazba"));
        L_Sazba->setFont(bold);
        CB_Sazba = new QComboBox(this);
        CB_Sazba->setObjectName(QStringLiteral("CB_Sazba"));
        CB_Sazba->setAccessibleName(QStringLiteral("Sazba DPH"));
        L_Sazba->setBuddy(CB_Sazba);
        // The rate itself travels as item data and is what gets saved; the text is only for
        // display. A whole rate such as 21 shows no decimals, 5.5 shows two.
        for (const double rate : settings.DphSazby)
            CB_Sazba->addItem(
                FormatFixed(rate, rate == std::floor(rate) ? 0 : 2) + QStringLiteral(" %"), rate);
        const double current =
            FIndex != -1 ? m_catalogue.ItemRate(FIndex, settings) : settings.DefaultGoodsRate();
        int at = CB_Sazba->findData(current);
        // A rate no longer in the list stays the item's until another is chosen.
        if (at < 0) {
            CB_Sazba->addItem(FormatFixed(current) + QStringLiteral(" %"), current);
            at = CB_Sazba->count() - 1;
        }
        CB_Sazba->setCurrentIndex(at);
        CB_Sazba->installEventFilter(this);
    }

    // Enter moves with focusNextChild(), so this order is also the path that Enter takes: name,
    // price, the rate if present, then save.
    setTabOrder(E_NazevZbozi, JVVE_Cost);
    if (CB_Sazba) {
        setTabOrder(JVVE_Cost, CB_Sazba);
        setTabOrder(CB_Sazba, BB_Save);
    } else {
        setTabOrder(JVVE_Cost, BB_Save);
    }
    E_NazevZbozi->installEventFilter(this);
    JVVE_Cost->installEventFilter(this);
    connect(BB_Save, &QPushButton::clicked, this, &TItemEditForm::BB_SaveClick);

    if (FIndex != -1) {
        E_NazevZbozi->setText(m_catalogue.ItemName(FIndex));
        JVVE_Cost->setValue(m_catalogue.ItemPrice(FIndex));
    } else {
        JVVE_Cost->setValue(0);
    }
    // Needs every control in its final state, the rates included, as it reads their size hints.
    placeControls();
    E_NazevZbozi->setFocus();
}

// The edits sit over the label's blank stretches, so the currency follows the price.
void TItemEditForm::placeControls()
{
    const QFontMetrics metrics(L_1->font());
    const int blank = metrics.horizontalAdvance(u' ');
    const int labelWidth = metrics.horizontalAdvance(L_1->text());
    // With a button 30 high and a font 16 high the row is 34, the edits are 18 and start at 8.
    const int height = std::max({33, BB_Save->sizeHint().height() + 4, metrics.height() + 8});
    const int editHeight = metrics.height() + 2;
    const int editTop = (height - editHeight) / 2;
    const int left = 6;

    L_1->setGeometry(left, 0, labelWidth, height);
    const int nameLeft = left + metrics.horizontalAdvance(NameLead) + blank;
    // One blank stays free on either side: with blanks 4 pixels wide, 33 of them give 132 and the
    // edit takes 124.
    E_NazevZbozi->setGeometry(nameLeft, editTop, metrics.horizontalAdvance(NameBlanks) - 2 * blank,
                              editHeight);
    const int priceLeft =
        left + metrics.horizontalAdvance(NameLead + NameBlanks + PriceLead) + blank;
    JVVE_Cost->setGeometry(priceLeft, editTop, metrics.horizontalAdvance(PriceBlanks) - 2 * blank,
                           editHeight);

    int right = left + labelWidth;
    if (CB_Sazba) {
        const int caption = metrics.horizontalAdvance(L_Sazba->text()) + 4;
        L_Sazba->setGeometry(right + 8, 0, caption, height);
        const QSize combo = CB_Sazba->sizeHint();
        CB_Sazba->setGeometry(right + 8 + caption, (height - combo.height()) / 2, combo.width(),
                              combo.height());
        right += 8 + caption + combo.width();
    }
    const QSize button = BB_Save->sizeHint();
    // The button is aligned to the right edge. If right is 346 and the button 80 wide, the width
    // is 440 and the button starts at 354, 8 past the label; a shorter row is widened to 392 and
    // the gap grows.
    const int width = std::max(392, right + 8 + button.width() + left);
    BB_Save->setGeometry(width - left - button.width(), (height - button.height()) / 2,
                         button.width(), button.height());
    setFixedSize(width, height);
}

bool TItemEditForm::NameExists(const QString &name) const
{
    for (int i = 0; i < m_catalogue.GoodsCount(); ++i) {
        if (m_catalogue.ItemName(i) == name)
            return true;
    }
    return false;
}

// Enter is consumed here, because the dialog would otherwise take it as a press of its default
// button and save before the remaining fields were visited. Escape rejects at once, whichever
// field has the focus.
bool TItemEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Both refusals return before the catalogue is touched and leave the dialog open. The trimmed name
// is written back first, so the user sees what was judged; a name of blanks alone counts as empty.
void TItemEditForm::BB_SaveClick()
{
    const QString name = GoodsCatalogue::TrimmedName(E_NazevZbozi->text());
    E_NazevZbozi->setText(name);
    if (name.isEmpty()) {
        refuse(QStringLiteral("Název zboží nemůžete ponechat prázdný!"));
        return;
    }
    // A click may come while the price edit still has the focus, before it was brought in range.
    JVVE_Cost->commit();
    const double price = JVVE_Cost->value();
    // Only a new entry is checked for a duplicate: an existing one saved under its unchanged name
    // would match itself.
    if (FIndex == -1) {
        if (NameExists(name)) {
            refuse(QStringLiteral("V seznamu již existuje zboží se stejným názvem!"));
            return;
        }
        // Without the selector no rate is passed on, since the user was not shown one.
        m_catalogue.AddItem(name, price,
                            CB_Sazba ? std::optional<double>(CB_Sazba->currentData().toDouble())
                                     : std::nullopt);
    } else if (CB_Sazba) {
        m_catalogue.PutItem(FIndex, name, price, CB_Sazba->currentData().toDouble());
    } else {
        m_catalogue.PutItem(FIndex, name, price);
    }
    // Comes last, as the caller takes Accepted to mean that its copy was changed and saves it.
    accept();
}

// The name is what the user corrects after either refusal.
void TItemEditForm::refuse(const QString &text)
{
    MessageBox::message(this, text);
    // Follows the message box, so that the focus ends in the name with all of it selected and
    // typing replaces it.
    E_NazevZbozi->setFocus(Qt::OtherFocusReason);
    E_NazevZbozi->selectAll();
}
