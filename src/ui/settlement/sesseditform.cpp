/*
 * Builds the bill dialog in code and carries one account from its first display to its end. The
 * constructor measures the fonts, lays out the controls, then loads the goods counts. From there
 * each change in a count, discount, payment or money field goes through input() into the shared
 * FTotals and from it back to the labels. Confirming either stores the counts or writes the
 * journal entry, and then moves m_bill. Closing runs through done(), which acts on the stage
 * m_bill has reached, so a move must be made before accept() or reject() is called.
 */
#include "ui/settlement/sesseditform.h"

#include "core/eventlog/eventlog.h"
#include "core/settlement/settlementevents.h"
#include "core/settlement/settlementtexts.h"
#include "core/stations/accounts.h"
#include "core/stations/tariff.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/fieldcaption.h"
#include "platform/ui/fixedcolours.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/sessionend.h"
#include "platform/ui/validateedit.h"
#include "ui/settlement/moneybackform.h"
#include "ui/settlement/settlementlayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

const QColor InfoYellow(0xFF, 0xFF, 0xE1);
const QColor CountYellow(0xFF, 0xFF, 0xB7);
const QColor SkyBlue(0xA6, 0xCA, 0xF0);
const QColor Peach(0xFF, 0xE1, 0xC4);
const QColor LightOrange(0xFF, 0xC9, 0x93);
const QColor Green(0, 128, 0);

using Layout = TSettlementLayout;
// Room for a window's icon and buttons beside its title.
constexpr int TitleButtons = 96;
constexpr double WidestAmount = -999999.99;
constexpr int WidestCount = 99999;

// A label or a plain child widget does not paint its own palette background unless
// autoFillBackground is on, so the colour alone would not show.
void fill(QWidget *widget, const QColor &colour)
{
    SetFixedBackground(widget, colour);
    widget->setAutoFillBackground(true);
}

// The parent widget owns the new label, as with the other controls here: the form keeps plain
// pointers and deletes none of them.
QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setGeometry(geometry);
    result->setAlignment(alignment);
    return result;
}

QLabel *header(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    QLabel *result = label(parent, name, text, geometry, Qt::AlignCenter);
    fill(result, SkyBlue);
    QFont font = result->font();
    font.setBold(true);
    result->setFont(font);
    return result;
}

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// Used twice: added to the write error when part of the journals hold the sale, and as the tooltip
// of each control that freezeBill() locks.
const QString FrozenText =
    QStringLiteral("Prodej je již zapsán do některého z deníků, proto účet nelze měnit. "
                   "Po odstranění příčiny chyby stiskněte znovu „Vyúčtovat“.");
const QString UncancellableText =
    QStringLiteral("Prodej je již zapsán do některého z deníků, proto účet nelze stornovat. "
                   "Po odstranění příčiny chyby stiskněte znovu „Vyúčtovat“.");

} // namespace

// FAccountIndex counts stations from 0, so Selected() = 3 gives 2, and Selected() = 0 gives -1,
// the direct sale. m_bill is initialised from it and must stay declared after it in the class,
// because members are initialised in the order of declaration.
TSessEditForm::TSessEditForm(QWidget *owner, bool settle, TAccounts &accounts,
                             const TSettings &settings, const QString &userName,
                             PostStatusFn postStatus, TDocumentNumbers *numbers)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      FAccountIndex(accounts.Selected() - 1), m_bill(settle, FAccountIndex >= 0),
      m_accounts(accounts), m_settings(settings), m_userName(userName),
      m_mainCaption(owner ? owner->window()->windowTitle() : QString()),
      m_postStatus(std::move(postStatus)), m_numbers(numbers)
{
    setObjectName(QStringLiteral("TSessEditForm"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Copied rather than read later: done() ends the account before the log and the status line
    // name it by this number.
    FAccountNo = account().AccountNo();
    setWindowTitle((m_bill.Settle() ? QStringLiteral("Vyúčtování - %1  [#%2]")
                                    : QStringLiteral("Editace účtu - %1  [#%2]"))
                       .arg(BillPlace(FAccountIndex + 1), FAccountNo));
    // The title must be set by now, as the width is taken from it, and measure() copies the width
    // into the measures that every place() call below relies on.
    m_width = widthForTitle();
    measure();

    buildGoodsArea();
    int top = ScrollBox->height() + 4;
    // The totals panel is built in edit mode too, only hidden, because input() reads its discount
    // fields in both modes. The controls then start at the same top as the hidden panel; in settle
    // mode they move below it.
    buildSum(top);
    if (m_bill.Settle())
        top = P_Sum->geometry().bottom() + 5;
    L_NadpisSum->setVisible(m_bill.Settle());
    P_Sum->setVisible(m_bill.Settle());
    setFixedSize(m_width, buildControls(top));
    // Comes last: it reads and writes controls that the three build methods have to create first.
    FormCreate();
}

TSessEditForm::~TSessEditForm() = default;

// The title's width is taken in bold, plus 96 pixels, but never less than InnerWidth. A title 200
// pixels wide needs 296 and leaves the dialog at 342; one of 300 pixels widens it to 396.
int TSessEditForm::widthForTitle() const
{
    QFont title = QApplication::font();
    title.setBold(true);
    return std::max(InnerWidth,
                    QFontMetrics(title).horizontalAdvance(windowTitle()) + TitleButtons);
}

// Room for the widest amount, -999999,99 in the currency, in bold and in the rows' font; for a
// count of five digits and the suffix.
void TSessEditForm::measure()
{
    QFont bold = font();
    bold.setBold(true);
    const QString widest = MoneyText(WidestAmount, m_settings);
    const QFontMetrics editMetrics(font());
    m_measures.width = m_width;
    // A first value only: buildGoodsArea() narrows it when the list needs a scroll bar.
    m_measures.goodsWidth = m_width;
    m_measures.baseWidth = InnerWidth;
    m_measures.rowAmount =
        QFontMetrics(QFont(QStringLiteral("Arial"), 8)).horizontalAdvance(widest) + 4;
    m_measures.count = editMetrics.horizontalAdvance(UnitsText(WidestCount)) + 8;
    // Held to the row step, so that with a tall font the count field of one row does not reach
    // into the next.
    m_measures.countHeight = std::min(editMetrics.height() + 2, Layout::RowStep);
    m_measures.sumAmount = QFontMetrics(bold).horizontalAdvance(widest) + 4;
    m_measures.discount =
        std::max(50, editMetrics.horizontalAdvance(QStringLiteral("-999999,99")) + 8);
    m_measures.units = editMetrics.horizontalAdvance(UnitsText(WidestCount)) + 4;
    // Stays zero until buildControls() has made the button and can ask for its size.
    m_measures.resumeButton = 0;
}

QRect TSessEditForm::place(std::string_view name, int row) const
{
    // The layout is made anew from m_measures at each call, so a measure must be set before the
    // first place() that depends on it; a later change does not move controls already placed.
    return TSettlementLayout(m_measures).Place(name, row);
}

// Stations are numbered from 1 in TAccounts and from 0 in FAccountIndex, hence the + 1 here and at
// the other calls. The method is const but hands out an account that can be changed.
TGoodsAccount &TSessEditForm::account() const
{
    if (FAccountIndex < 0)
        return m_accounts.DirectSaleAccount();
    return m_accounts.Station(FAccountIndex + 1);
}

void TSessEditForm::buildGoodsArea()
{
    const GoodsCatalogue &goods = m_accounts.Goods();
    const int count = goods.GoodsCount();
    const int contentHeight = Layout::RowTop + Layout::RowStep * count + 2;
    // Decided once from the number of goods, as the content's height is fixed. The bar is then
    // always on or always off, so the width taken from the rows below matches what is shown.
    const bool scrolls = contentHeight > MaxGoodsHeight;

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    ScrollBox->setGeometry(0, 0, m_width, std::min(contentHeight, MaxGoodsHeight));
    // Must come before the first place() in the goods area, or the header and rows would be laid
    // out under the scroll bar.
    m_measures.goodsWidth =
        m_width - (scrolls ? ScrollBox->verticalScrollBar()->sizeHint().width() : 0);
    auto *content = new QWidget;
    content->resize(m_measures.goodsWidth, contentHeight);
    fill(content, InfoYellow);
    header(content, "L_Header1",
           QStringLiteral("zboží                   cena [kus]    počet    cena celkem"),
           place("L_Header1"));

    QFont arial(QStringLiteral("Arial"), 8);
    QFont name = arial;
    name.setBold(true);
    FRows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        TGoodsRow row;
        row.NameLabel = label(content, "NameLabel", goods.ItemName(i), place("NameLabel", i));
        row.NameLabel->setToolTip(goods.ItemName(i));
        row.NameLabel->setFont(name);
        QPalette green = row.NameLabel->palette();
        green.setColor(QPalette::WindowText, Green);
        row.NameLabel->setPalette(green);
        row.PriceLabel =
            label(content, "PriceLabel", NoAmountText(m_settings), place("PriceLabel", i), Right);
        row.PriceLabel->setFont(arial);
        row.CountEdit = new TValidateEdit(TValidateEdit::Kind::Integer, content);
        row.CountEdit->setObjectName(QStringLiteral("CountEdit%1").arg(i));
        row.CountEdit->setAccessibleName(QStringLiteral("%1, počet").arg(goods.ItemName(i)));
        row.CountEdit->setGeometry(place("CountEdit", i));
        row.CountEdit->setFrame(false);
        // The range is set before valueChanged is connected, so setting it cannot start a
        // recalculation while rows are still missing.
        row.CountEdit->setMinimum(0);
        row.CountEdit->setMaximum(TGoodsAccount::MaxCount);
        row.CountEdit->setDisplaySuffix(QStringLiteral(" ks"));
        row.CountEdit->setRedAboveZero(true);
        fill(row.CountEdit, CountYellow);
        row.CountEdit->installEventFilter(this);
        connect(row.CountEdit, &TValidateEdit::valueChanged, this,
                [this] { Guarded([this] { KsChange(); }); });
        row.TotalLabel =
            label(content, "TotalLabel", NoAmountText(m_settings), place("TotalLabel", i), Right);
        row.TotalLabel->setFont(arial);
        // The position in FRows is the goods index: counts, prices, rates and names are all
        // matched to one another by it.
        FRows.push_back(row);
    }
    // The scroll area takes ownership of the content, which was created without a parent.
    ScrollBox->setWidget(content);
}

void TSessEditForm::buildSum(int top)
{
    L_NadpisSum = label(this, "L_NadpisSum", QStringLiteral("Celkový součet:"),
                        QRect(0, top, m_width, Layout::LineStep), Qt::AlignCenter);
    QFont heading = L_NadpisSum->font();
    heading.setBold(true);
    heading.setUnderline(true);
    L_NadpisSum->setFont(heading);

    P_Sum = new QWidget(this);
    P_Sum->setObjectName(QStringLiteral("P_Sum"));
    fill(P_Sum, Peach);
    header(P_Sum, "L_Header2",
           QStringLiteral("položka                   množství      sleva     cena celkem"),
           place("L_Header2"));

    // The field is read as an amount or as a percentage according to the kind button beside it;
    // the field itself does not know which.
    auto discountEdit = [this](const char *name) {
        auto *edit = new TValidateEdit(TValidateEdit::Kind::Real, P_Sum);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(place(name));
        edit->setFrame(false);
        edit->setRedAboveZero(true);
        fill(edit, LightOrange);
        edit->installEventFilter(this);
        connect(edit, &TValidateEdit::valueChanged, this,
                [this] { Guarded([this] { SlevaChanged(); }); });
        return edit;
    };
    // A button, so that the keyboard and a screen reader switch it as the mouse does; its name
    // says the kind it shows.
    auto kindLabel = [this](const char *name) {
        auto *kind = new QToolButton(P_Sum);
        kind->setObjectName(QString::fromLatin1(name));
        kind->setText(m_settings.Mena);
        kind->setGeometry(place(name));
        kind->setAutoRaise(true);
        // A tool button takes the focus only by Tab unless told otherwise; this lets a click give
        // it the focus as well.
        kind->setFocusPolicy(Qt::StrongFocus);
        fill(kind, LightOrange);
        kind->setCursor(Qt::PointingHandCursor);
        connect(kind, &QToolButton::clicked, this,
                [this, kind] { Guarded([this, kind] { L_SlevaDruhClick(kind); }); });
        return kind;
    };
    const auto value = [this](const char *name) {
        return label(P_Sum, name, QString(), place(name), Right);
    };

    label(P_Sum, "L_Internet", QStringLiteral("Internet ........................."),
          place("L_Internet"));
    L_PocetInet = value("L_PocetInet");
    JVVE_SlevaInet = discountEdit("JVVE_SlevaInet");
    JVVE_SlevaInet->setAccessibleName(QStringLiteral("Sleva na internet"));
    L_SlevaInet = kindLabel("L_SlevaInet");
    L_CenaInet = value("L_CenaInet");

    label(P_Sum, "L_Zbozi", QStringLiteral("Zboží ............................"), place("L_Zbozi"));
    L_PocetZbozi = value("L_PocetZbozi");
    JVVE_SlevaZbozi = discountEdit("JVVE_SlevaZbozi");
    JVVE_SlevaZbozi->setAccessibleName(QStringLiteral("Sleva na zboží"));
    L_SlevaZbozi = kindLabel("L_SlevaZbozi");
    L_CenaZbozi = value("L_CenaZbozi");

    // The dotted captions run up to the amounts.
    label(
        P_Sum, "L_Zaokrouhl",
        QStringLiteral("Zaokrouhlení ..........................................................."),
        place("L_Zaokrouhl"));
    L_CenaZaokrouhl = value("L_CenaZaokrouhl");

    QLabel *total =
        label(P_Sum, "L_Celkem",
              QStringLiteral(
                  "Celkem ...................................................................."),
              place("L_Celkem"));
    L_CenaCelkem = value("L_CenaCelkem");
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    L_CenaCelkem->setFont(bold);

    QLabel *vatHeader = header(
        P_Sum, "L_Header3",
        QStringLiteral("sazba                                        základ               DPH"),
        place("L_Header3"));
    // A row for each rate a bill may use; a seller without VAT shows none.
    std::vector<double> rates = {m_settings.DPH};
    // With VAT by item, the internet's rate gets a row of its own only when the list lacks it:
    // rates 21 and 12 with internet at 21 make two rows, while a list of 12 alone with internet at
    // 21 also makes two. The rates are compared exactly, as doubles.
    if (m_settings.DphPodlePolozek) {
        rates = m_settings.DphSazby;
        if (std::find(rates.begin(), rates.end(), m_settings.DphInternet) == rates.end())
            rates.push_back(m_settings.DphInternet);
    }
    // Only the number of rates is used here; the texts are filled in by RecalcTotals(). This
    // number also limits how many VAT rows the dialog can ever show.
    const int rows = m_settings.Neplatce ? 0 : std::max<int>(1, int(rates.size()));
    vatHeader->setVisible(rows > 0);
    // At least one row is built even when none is shown, because m_vatRows[0] is read below; for a
    // seller without VAT its labels are hidden.
    for (int row = 0; row < std::max(rows, 1); ++row) {
        // The first row keeps the plain name and the later ones add their index: L_DphSazba,
        // L_DphSazba1, L_DphSazba2.
        const auto name = [row](const char *base) {
            return row == 0 ? QString::fromLatin1(base)
                            : QString::fromLatin1(base) + QString::number(row);
        };
        std::array<QLabel *, 3> labels = {
            label(P_Sum, "L_DphSazba", QString(), place("L_DphSazba", row)),
            label(P_Sum, "L_DphZaklad", QString(), place("L_DphZaklad", row), Right),
            label(P_Sum, "L_DphCastka", QString(), place("L_DphCastka", row), Right)};
        labels[0]->setObjectName(name("L_DphSazba"));
        labels[1]->setObjectName(name("L_DphZaklad"));
        labels[2]->setObjectName(name("L_DphCastka"));
        for (QLabel *cell : labels)
            cell->setVisible(rows > 0);
        m_vatRows.push_back(labels);
    }
    L_DphSazba = m_vatRows[0][0];
    L_DphZaklad = m_vatRows[0][1];
    L_DphCastka = m_vatRows[0][2];
    P_Sum->setGeometry(0, top + Layout::LineStep + 2, m_width, Layout::SumHeight(rows));
}

// Returns the bottom edge of the controls, which the constructor takes as the dialog's height. The
// panel is resized near the end, since its height depends on the mode and on whether the bill can
// be resumed.
int TSessEditForm::buildControls(int top)
{
    P_Controls = new QWidget(this);
    P_Controls->setObjectName(QStringLiteral("P_Controls"));
    P_Controls->setGeometry(0, top, m_width, Layout::ControlsHeight);
    L_PrijCastka =
        label(P_Controls, "L_PrijCastka", QStringLiteral("Přijatá částka:"), place("L_PrijCastka"));
    QFont bold = L_PrijCastka->font();
    bold.setBold(true);
    L_PrijCastka->setFont(bold);
    JVVE_PrijCastka = new TValidateEdit(TValidateEdit::Kind::Real, P_Controls);
    JVVE_PrijCastka->setObjectName(QStringLiteral("JVVE_PrijCastka"));
    NameByCaption(L_PrijCastka, JVVE_PrijCastka);
    JVVE_PrijCastka->setGeometry(place("JVVE_PrijCastka"));
    JVVE_PrijCastka->setMinimum(0);
    JVVE_PrijCastka->setRedAboveZero(true);
    fill(JVVE_PrijCastka, CountYellow);
    JVVE_PrijCastka->installEventFilter(this);
    connect(JVVE_PrijCastka, &TValidateEdit::valueChanged, this,
            [this] { Guarded([this] { JVVE_PrijCastkaValueChanged(); }); });

    if (m_bill.Settle()) {
        RB_Hotove = new QRadioButton(QStringLiteral("&Hotově"), P_Controls);
        RB_Hotove->setObjectName(QStringLiteral("RB_Hotove"));
        RB_Hotove->setAccessibleName(QStringLiteral("Hotově"));
        RB_Hotove->setGeometry(place("RB_Hotove"));
        // Checked before the signal is connected, so PaymentChanged() does not run on a form that
        // is still being built.
        RB_Hotove->setChecked(true);
        RB_Kartou = new QRadioButton(QStringLiteral("&Kartou"), P_Controls);
        RB_Kartou->setObjectName(QStringLiteral("RB_Kartou"));
        RB_Kartou->setAccessibleName(QStringLiteral("Kartou"));
        RB_Kartou->setToolTip(
            QStringLiteral("Terminál účtuje přesně celkovou částku; potvrďte, až platbu schválí."));
        RB_Kartou->setGeometry(place("RB_Kartou"));
        // One connection serves both choices: the two buttons exclude each other, so picking cash
        // switches this one off and toggled fires again.
        connect(RB_Kartou, &QRadioButton::toggled, this,
                [this] { Guarded([this] { PaymentChanged(); }); });
        BB_Presne = new QPushButton(QStringLiteral("&Přesně"), P_Controls);
        BB_Presne->setObjectName(QStringLiteral("BB_Presne"));
        BB_Presne->setAccessibleName(QStringLiteral("Přesně"));
        BB_Presne->setToolTip(QStringLiteral("Přijatá částka je právě celková částka."));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press
        // this one when it has the focus. As it settles the bill at once, it must be pressed on
        // purpose.
        BB_Presne->setAutoDefault(false);
        BB_Presne->setGeometry(place("BB_Presne"));
        connect(BB_Presne, &QPushButton::clicked, this,
                [this] { Guarded([this] { BB_PresneClick(); }); });
        for (QWidget *payment : std::initializer_list<QWidget *>{RB_Hotove, RB_Kartou, BB_Presne})
            payment->installEventFilter(this);
    }

    BB_EditEnd = new QPushButton(P_Controls);
    BB_EditEnd->setObjectName(QStringLiteral("BB_EditEnd"));
    BB_EditEnd->setAutoDefault(true);
    connect(BB_EditEnd, &QPushButton::clicked, this,
            [this] { Guarded([this] { BB_EditEndClick(); }); });
    if (m_bill.Settle()) {
        BB_EditEnd->setText(QStringLiteral("Vyúčtovat"));
        BB_EditEnd->setGeometry(place("BB_EditEnd"));
        // Stays disabled until checkReceived() has compared the money with the total, even for a
        // bill of zero.
        BB_EditEnd->setEnabled(false);
        // Enter in the money received goes on to "Vyúčtovat", as it always did.
        setTabOrder(RB_Hotove, RB_Kartou);
        setTabOrder(RB_Kartou, BB_Presne);
        setTabOrder(BB_Presne, JVVE_PrijCastka);
        setTabOrder(JVVE_PrijCastka, BB_EditEnd);
        // Only a station has a session to go on with, so a direct sale gets no such button and
        // BB_Resume stays null.
        if (FAccountIndex >= 0) {
            BB_Resume = new QPushButton(QStringLiteral("Pokračovat v sezení"), P_Controls);
            BB_Resume->setObjectName(QStringLiteral("BB_Resume"));
            BB_Resume->setAutoDefault(true);
            // The button's own width feeds the layout, so it has to be known before its place is
            // asked for.
            m_measures.resumeButton = BB_Resume->sizeHint().width();
            BB_Resume->setGeometry(place("BB_Resume"));
            P_Controls->resize(m_width, Layout::ControlsHeightWithResume);
            setTabOrder(BB_EditEnd, BB_Resume);
            connect(BB_Resume, &QPushButton::clicked, this,
                    [this] { Guarded([this] { BB_ResumeClick(); }); });
        }
    } else {
        // Editing needs no payment. The money field is hidden rather than left out, because
        // input() and FormCreate() use it in both modes; the payment buttons do not exist here and
        // their pointers stay null.
        BB_EditEnd->setText(QStringLiteral("Uložit změny"));
        BB_EditEnd->setGeometry(place("BB_EditEnd (edit)"));
        L_PrijCastka->hide();
        JVVE_PrijCastka->hide();
        P_Controls->resize(m_width, Layout::ControlsHeight - Layout::PaymentLine);
    }
    return top + P_Controls->height();
}

void TSessEditForm::FormCreate()
{
    JVVE_PrijCastka->setDisplaySuffix(u' ' + m_settings.Mena);
    showKind(L_SlevaInet, m_inetKind);
    showKind(L_SlevaZbozi, m_goodsKind);
    LoadCounts();
    RecalcLines();
    RecalcTotals();
}

// Rows beyond the account's list start at zero: with five goods and three stored counts, the last
// two rows get 0. The signals are blocked so that no recalculation runs on half-loaded rows, which
// means the caller must run RecalcLines() and RecalcTotals() afterwards, as FormCreate() does.
void TSessEditForm::LoadCounts()
{
    const std::vector<int32_t> &counts = account().GoodsCounts();
    for (size_t i = 0; i < FRows.size(); ++i) {
        const QSignalBlocker quiet(FRows[i].CountEdit);
        FRows[i].CountEdit->setValue(i < counts.size() ? counts[i] : 0);
    }
}

// Gathers all that the calculation needs from the controls and the account, so nothing has to be
// kept in step by hand. Counts, prices and rates have one entry per row, in the same order. A
// direct sale has no internet part and a time of 0.
TSettlementInput TSessEditForm::input() const
{
    TSettlementInput in;
    in.HasInternet = FAccountIndex >= 0;
    // Frozen while settling; a running clock read afresh while editing.
    in.InetTime = in.HasInternet ? m_accounts.Station(FAccountIndex + 1).Elapsed() : 0.0;
    const GoodsCatalogue &goods = m_accounts.Goods();
    in.Counts.reserve(FRows.size());
    in.Prices.reserve(FRows.size());
    for (size_t i = 0; i < FRows.size(); ++i) {
        in.Counts.push_back(BoundedCount(FRows[i].CountEdit->value()));
        in.Prices.push_back(goods.ItemPrice(int(i)));
    }
    in.InetDiscount = JVVE_SlevaInet->value();
    in.InetDiscountKind = m_inetKind;
    in.GoodsDiscount = JVVE_SlevaZbozi->value();
    in.GoodsDiscountKind = m_goodsKind;
    in.Received = JVVE_PrijCastka->value();
    in.Payment = payment();
    in.Rates.reserve(FRows.size());
    for (size_t i = 0; i < FRows.size(); ++i)
        in.Rates.push_back(goods.ItemRate(int(i), m_settings));
    return in;
}

// Refreshes only the unit prices and line totals; the sums below are left to RecalcTotals(). The
// texts are taken by row index, so SettlementTexts() must give an entry for each row.
void TSessEditForm::RecalcLines()
{
    const TSettlementInput in = input();
    ComputeLines(in, FTotals);
    const TSettlementTexts texts = SettlementTexts(in, FTotals, m_settings);
    for (size_t i = 0; i < FRows.size(); ++i) {
        FRows[i].PriceLabel->setText(texts.UnitPrices[i]);
        FRows[i].TotalLabel->setText(texts.LineTotals[i]);
    }
}

void TSessEditForm::RecalcTotals()
{
    const TSettlementInput in = input();
    ComputeTotals(in, FTotals, m_settings);
    const TSettlementTexts texts = SettlementTexts(in, FTotals, m_settings);
    L_PocetInet->setText(texts.InetTime);
    L_CenaInet->setText(texts.InetAmount);
    L_PocetZbozi->setText(texts.GoodsUnits);
    L_CenaZbozi->setText(texts.GoodsAmount);
    L_CenaZaokrouhl->setText(texts.Rounding);
    L_CenaCelkem->setText(texts.Total);
    for (size_t row = 0; row < m_vatRows.size(); ++row) {
        // Rows that the bill does not use at present are blanked, so no text from an earlier state
        // of the bill remains.
        const TVatRowTexts shown = row < texts.VatRows.size() ? texts.VatRows[row] : TVatRowTexts();
        m_vatRows[row][0]->setText(shown.Rate);
        m_vatRows[row][1]->setText(shown.Base);
        m_vatRows[row][2]->setText(shown.Vat);
    }
    // A card takes exactly the total: there is nothing to type.
    if (payment() == TPayment::Card) {
        // Without the blocker the new value would signal a change, whose handler calls this method
        // again.
        const QSignalBlocker quiet(JVVE_PrijCastka);
        JVVE_PrijCastka->setValue(FTotals.Total);
    }
    // Once the money has been looked at, a bill that grows past it cannot be confirmed.
    if (m_bill.Settle() && m_receivedChecked)
        BB_EditEnd->setEnabled(FTotals.CanSettle);
}

// A count alters its line as well as the sums. Both steps work on the same FTotals, so the lines
// are brought up to date first.
void TSessEditForm::KsChange()
{
    RecalcLines();
    RecalcTotals();
}

// A discount does not touch the goods lines, so those are not computed again.
void TSessEditForm::SlevaChanged()
{
    RecalcTotals();
}

void TSessEditForm::L_SlevaDruhClick(QToolButton *kindLabel)
{
    // A reference to the member, so that the switch below lasts and the next input() picks it up.
    // The number typed is not converted: 10 entered as an amount counts as 10 percent after the
    // click.
    TDiscountKind &kind = kindLabel == L_SlevaInet ? m_inetKind : m_goodsKind;
    // freezeBill() leaves these buttons enabled, so this test is what keeps the kind of discount
    // fixed once a journal holds the sale.
    if (!m_bill.Frozen()) {
        kind = kind == dkAmount ? dkPercent : dkAmount;
        RecalcTotals();
    }
    showKind(kindLabel, kind);
}

void TSessEditForm::showKind(QToolButton *kindLabel, TDiscountKind kind)
{
    const QString text = DiscountKindText(kind, m_settings);
    kindLabel->setText(text);
    kindLabel->setAccessibleName((kindLabel == L_SlevaInet
                                      ? QStringLiteral("Druh slevy na internet: %1")
                                      : QStringLiteral("Druh slevy na zboží: %1"))
                                     .arg(text));
}

// Compares the money with the last computed total, so RecalcTotals() must have run after the
// latest change. Against a total of 150, a received 200 or exactly 150 enables the button and 100
// disables it; a card always passes. From the first call on, RecalcTotals() keeps the button up to
// date too.
void TSessEditForm::checkReceived()
{
    if (!m_bill.Settle())
        return;
    m_receivedChecked = true;
    FTotals.CanSettle = payment() == TPayment::Card || JVVE_PrijCastka->value() >= FTotals.Total;
    BB_EditEnd->setEnabled(FTotals.CanSettle);
}

void TSessEditForm::JVVE_PrijCastkaValueChanged()
{
    RecalcTotals();
    checkReceived();
}

bool TSessEditForm::PocetKeyPress(QObject *source, QKeyEvent *event)
{
    // Checked before the focus moves on: a disabled button is skipped in the tab order, so Enter
    // could not reach "Vyúčtovat" if it were enabled only afterwards. With nothing typed and a
    // total of 0 this is also what enables it.
    if (source == JVVE_PrijCastka)
        checkReceived();
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter acts like Tab in the number fields. Returning true stops the key here, so it does not
    // go on to the dialog and press its default button.
    focusNextChild();
    return true;
}

void TSessEditForm::BB_EditEndClick()
{
    if (!m_bill.Settle()) {
        std::vector<int32_t> counts;
        counts.reserve(FRows.size());
        for (const TGoodsRow &row : FRows)
            counts.push_back(BoundedCount(row.CountEdit->value()));
        // Taken as a copy before the new counts are stored, so that the log can compare the two.
        const std::vector<int32_t> before = account().GoodsCounts();
        account().SetGoodsCounts(counts);
        LogCountsLowered(BillPlace(FAccountIndex + 1), FAccountNo, m_accounts.Goods(), before,
                         counts);
        // accept() leads to done(), which looks at the bill's stage; without this move it would
        // treat the dialog as closed without saving.
        m_bill.Make(TBillState::Move::Save);
        accept();
        return;
    }
    // BB_PresneClick() calls this method directly, where a disabled button would not hold the call
    // back.
    if (!BB_EditEnd->isEnabled())
        return;
    const double received = JVVE_PrijCastka->value();
    // A card payment has no change to give.
    if (received > 0 && payment() == TPayment::Cash && !m_exact) {
        TMoneyBackForm change(this, m_mainCaption, m_settings);
        // A received 500 against a total of 437 shows 63. Cash that matches the total shows a
        // change of 0; with nothing received the window is left out.
        change.SetAmount(received - FTotals.Total);
        change.exec();
        // The session ended over the change due: the sale stays open for the next start.
        if (SessionEnd::ending())
            return;
    }
    // A sale that reached no journal is written as the bill now stands.
    if (!m_journalEntry || !m_journalEntry->AnyWritten()) {
        // The totals and the input are read together just before the entry is made, so the record
        // holds the bill as it is at this moment. An entry that has reached a journal is not
        // rebuilt but written again as it was.
        RecalcTotals();
        const TSettlementInput in = input();
        m_journalEntry = std::make_unique<TJournalEntry>(
            MakeBillRecord(FAccountNo, BillPlace(FAccountIndex + 1), m_userName, in, FTotals,
                           m_settings, goodsNames()),
            m_settings, QString(), std::function<QDateTime()>(), TJournalSet::LogsAndBills,
            m_numbers);
    }
    const FileResult written = m_journalEntry->Write();
    // On failure the dialog stays open and the button can be pressed again. If no journal took the
    // sale, the bill can still be edited and the next attempt makes a new entry; if at least one
    // did, the bill is frozen and the same entry is used.
    if (!written.ok) {
        EventLog.Write(EventKind::JournalWriteFailed, BillPlace(FAccountIndex + 1),
                       u'#' + FAccountNo, FTotals.Total, written.error);
        const bool keep = m_journalEntry->AnyWritten();
        if (keep) {
            m_bill.Make(TBillState::Move::WritePart);
            freezeBill();
        }
        MessageBox::error(this, keep ? written.error + QStringLiteral("\r\n\r\n") + FrozenText
                                     : written.error);
        return;
    }
    // Reached only when Write() reports success, so a failed attempt is logged as a failure and
    // not as a settlement.
    LogSettlement(m_journalEntry->Bill(), input(), m_settings);
    m_bill.Make(TBillState::Move::Save);
    accept();
}

// Listed in goods order, the same as the counts and prices from input(), since the bill record is
// given both.
QStringList TSessEditForm::goodsNames() const
{
    const GoodsCatalogue &goods = m_accounts.Goods();
    QStringList names;
    for (int i = 0; i < goods.GoodsCount(); ++i)
        names << goods.ItemName(i);
    return names;
}

TPayment TSessEditForm::payment() const
{
    // In edit mode there is no card button, and the null test makes the answer cash.
    return RB_Kartou && RB_Kartou->isChecked() ? TPayment::Card : TPayment::Cash;
}

// Going back to cash clears the amount the card had filled in, so the money has to be entered
// anew; with a total above zero that disables "Vyúčtovat" again. The clearing is silent because
// the recalculation follows anyway.
void TSessEditForm::PaymentChanged()
{
    const bool card = payment() == TPayment::Card;
    JVVE_PrijCastka->setEnabled(!card);
    BB_Presne->setEnabled(!card);
    if (!card) {
        const QSignalBlocker quiet(JVVE_PrijCastka);
        JVVE_PrijCastka->setValue(0);
    }
    RecalcTotals();
    checkReceived();
    // The focus moves only after checkReceived() has enabled the button, as a disabled one does
    // not accept it.
    if (card)
        BB_EditEnd->setFocus(Qt::OtherFocusReason);
}

void TSessEditForm::BB_PresneClick()
{
    if (m_bill.Frozen())
        return;
    RecalcTotals();
    JVVE_PrijCastka->setValue(FTotals.Total);
    // Called directly, so the result does not depend on setValue() signalling a change when the
    // field already holds the total.
    checkReceived();
    if (!BB_EditEnd->isEnabled())
        return;
    // The exact money: settled at once, with no change to show.
    m_exact = true;
    BB_EditEndClick();
    m_exact = false;
}

void TSessEditForm::BB_ResumeClick()
{
    // A journal that holds the sale holds it as settled: the bill must be finished.
    if (!m_bill.Make(TBillState::Move::Resume))
        return;
    reject();
}

// The journals that hold the sale hold it as it stood: the others must get the same bill.
void TSessEditForm::freezeBill()
{
    // Called only while settling, so the payment buttons exist; BB_Resume is tested because a
    // direct sale has none. "Vyúčtovat" is left enabled on purpose: it is the way to write the
    // sale to the journals that lack it.
    std::vector<TValidateEdit *> edits{JVVE_SlevaInet, JVVE_SlevaZbozi, JVVE_PrijCastka};
    for (const TGoodsRow &row : FRows)
        edits.push_back(row.CountEdit);
    for (TValidateEdit *edit : edits) {
        edit->setReadOnly(true);
        edit->setToolTip(FrozenText);
    }
    for (QWidget *payment : std::initializer_list<QWidget *>{RB_Hotove, RB_Kartou, BB_Presne}) {
        payment->setEnabled(false);
        payment->setToolTip(FrozenText);
    }
    for (QToolButton *kind : {L_SlevaInet, L_SlevaZbozi}) {
        kind->setCursor(Qt::ArrowCursor);
        kind->setToolTip(FrozenText);
    }
    if (BB_Resume) {
        BB_Resume->setEnabled(false);
        BB_Resume->setToolTip(FrozenText);
    }
}

void TSessEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSessEditForm::FormShow()
{
    // Without this the focus would start at the beginning of the tab order instead of in the money
    // field. It is done on showing the dialog, when the whole form is built.
    if (m_bill.Settle())
        JVVE_PrijCastka->setFocus(Qt::OtherFocusReason);
}

// Decides how the dialog may close, and moves the bill there; false keeps it open.
bool TSessEditForm::FormCloseQuery()
{
    // A bill that was already moved to its end, for example by saving, closes without a question.
    if (m_bill.Finished())
        return true;
    // The end of the session closes without settling and without asking; the account stays open.
    if (SessionEnd::ending())
        return m_bill.Make(TBillState::Move::SessionEnd);
    if (!m_bill.Settle())
        return m_bill.Make(TBillState::Move::Close);
    if (!m_bill.Can(TBillState::Move::Cancel)) {
        // A journal holds the sale: giving the bill up would leave it there without its account.
        MessageBox::message(this, UncancellableText);
        return false;
    }
    // The bill is moved only after a yes; a no leaves its stage as it was and the dialog open.
    return MessageBox::askYesNo(this, QStringLiteral("Opravdu si přejete stornovat tento účet?"),
                                QMessageBox::No) &&
           m_bill.Make(TBillState::Move::Cancel);
}

// Acts on the stage alone: a resumed bill restarts the station's clock and keeps its session, and
// one that does not end the account leaves it untouched. Resumed can only come from BB_Resume,
// which exists for stations, so the station number is valid there.
void TSessEditForm::EndAccount()
{
    if (m_bill.Current() == TBillState::Stage::Resumed) {
        m_accounts.Station(FAccountIndex + 1).ResumeClock();
        return;
    }
    if (!m_bill.EndsAccount())
        return;
    if (FAccountIndex < 0)
        m_accounts.DirectSaleAccount().Clear();
    else
        m_accounts.Station(FAccountIndex + 1).EndSession();
}

void TSessEditForm::FormClose()
{
    // The caller may pass no status function, and calling an empty std::function throws.
    if (!m_postStatus)
        return;
    if (m_bill.Saved())
        m_postStatus(QStringLiteral("Učet #%1 byl uložen.").arg(FAccountNo));
    else if (m_bill.Current() == TBillState::Stage::Resumed)
        m_postStatus(QStringLiteral("Sezení na %1 pokračuje.").arg(BillPlace(FAccountIndex + 1)));
}

// Every way of closing passes the close query: the button, the window's close button and Esc.
void TSessEditForm::done(int result)
{
    // The order matters: a refused close returns before anything has changed, the account is ended
    // before the log and the status line report it, and the base class closes the dialog last. The
    // cancelled bill is logged from the form's own copies, as its account has been ended by then.
    if (!FormCloseQuery())
        return;
    EndAccount();
    if (m_bill.Current() == TBillState::Stage::Cancelled)
        LogBillCancelled(BillPlace(FAccountIndex + 1), FAccountNo, FTotals);
    FormClose();
    QDialog::done(result);
}

bool TSessEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // Alt+H, Alt+K, Alt+P act at once, so that an Enter typed straight after finds the focus
    // already on "Vyúčtovat" (a mnemonic otherwise clicks a tenth of a second later).
    if (event->type() == QEvent::Shortcut &&
        (watched == RB_Hotove || watched == RB_Kartou || watched == BB_Presne)) {
        // All three watched buttons derive from QAbstractButton, so the cast holds. True is
        // returned for a disabled button too, so that Qt's own delayed click does not follow.
        auto *payment = static_cast<QAbstractButton *>(watched);
        if (payment->isEnabled())
            payment->click();
        return true;
    }
    // Covers the count, discount and money fields, which all carry this filter. Keys pressed on
    // the payment buttons are not number fields and go on to the base class.
    if (event->type() == QEvent::KeyPress && qobject_cast<TValidateEdit *>(watched))
        return PocetKeyPress(watched, static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}
