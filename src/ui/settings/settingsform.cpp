/*
 * Builds the tabbed settings dialog, fills it from the caller's TSettings and writes the fields
 * back into the same object when the dialog closes. The constructor has a fixed order: the build
 * steps create rows and record them in m_rows, FormCreate loads the values, and placeControls
 * measures the finished captions and fixes the size. load keeps the text each edit showed in
 * m_loaded; number and text compare against it at closing, so that an untouched field returns its
 * stored value. done is the single way out: it runs FormClose and then lets the stations page save
 * itself, once per dialog.
 */
#include "ui/settings/settingsform.h"

#include "core/settings/settings.h"
#include "link/pairings.h"
#include "platform/core/regionalsettings.h"
#include "platform/core/weburl.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/fieldcaption.h"
#include "ui/app/dialogstyle.h"
#include "ui/settings/stationspage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinterInfo>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <limits>

namespace {

// Stands in two tariff captions where the currency belongs; FormCreate puts the currency there
// before placeControls measures the text.
const QString Placeholder = QStringLiteral("%s");
// The design size is a lower bound: placeControls starts from it and only grows, for wider
// captions, more tabs or a larger font.
constexpr int DesignWidth = 317;
constexpr int DesignHeight = 127;
constexpr int Margin = 8;
constexpr int RowHeight = 24;

// The run of blanks that the label leaves for its edit: start and length, or length 0.
std::pair<qsizetype, qsizetype> blankRun(const QString &text)
{
    // Three blanks in a row mark the gap, so the single blanks between words do not count. In
    // "Sazba DPH:" followed by its gap and "%", the blank after "Sazba" is passed over and the run
    // starts at index 10.
    const qsizetype start = text.indexOf(QStringLiteral("   "));
    // With no gap the start is the end of the text, so placeControls takes the whole caption as
    // the lead and sets the edit behind it.
    if (start < 0)
        return {text.size(), 0};
    qsizetype end = start;
    while (end < text.size() && text.at(end) == u' ')
        ++end;
    return {start, end - start};
}

// Qt reports the main Enter key as Key_Return and the one on the numeric keypad as Key_Enter.
bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// The settings are held by reference and written to in done, so they must outlive the dialog.
TSettingsForm::TSettingsForm(QWidget *owner, TSettings &settings, bool sessionsRunning)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Možnosti nastavení"));
    PG_Nastaveni = new QTabWidget(this);
    PG_Nastaveni->setObjectName(QStringLiteral("PG_Nastaveni"));
    PG_Nastaveni->tabBar()->setAttribute(Qt::WA_Hover);
    // Without scroll buttons the tabs have to fit at once; placeControls widens the dialog to the
    // tab bar's size hint for that.
    PG_Nastaveni->setUsesScrollButtons(false);
    // Every tab shows its whole caption: the dialog is as wide as the tabs need.
    PG_Nastaveni->tabBar()->setElideMode(Qt::ElideNone);
    // Tabs keep the width of their captions instead of stretching over the whole bar.
    PG_Nastaveni->tabBar()->setExpanding(false);

    using Kind = TValidateEdit::Kind;
    // The first page added has a special part: placeControls takes the font metrics from its first
    // row and the place of the notes from its number of rows.
    QWidget *general = addPage(QStringLiteral("TS_Obecne"), QStringLiteral("Obecné"));
    JVVE_Stanic =
        addRow(general, QStringLiteral("L_Stanic"), QStringLiteral("Celkový počet stanic:"),
               QStringLiteral("JVVE_Stanic"), Kind::Integer, 28);
    JVVE_Stanic->setMaxLength(2);
    JVVE_Stanic->setMinimum(TSettings::MinStanic);
    // Hidden until the number in the edit differs from the loaded one; the textChanged handler
    // below switches it.
    L_StanicNote = new QLabel(
        QStringLiteral("Změna počtu stanic se projeví při příštím spuštění programu."), general);
    L_StanicNote->setObjectName(QStringLiteral("L_StanicNote"));
    L_StanicNote->setWordWrap(true);
    L_StanicNote->hide();
    // The blanks in the caption are the room for the edit, with the percent sign after it, so no
    // width is passed. Changing the number of blanks changes the width of the edit.
    JVVE_DPH = addRow(general, QStringLiteral("L_DPH"), QStringLiteral("Sazba DPH:            %"),
                      QStringLiteral("JVVE_DPH"), Kind::Real);
    JVVE_DPH->setMinimum(0);
    JVVE_DPH->setMaximum(100);
    JVVE_Mena = addRow(general, QStringLiteral("L_Mena"), QStringLiteral("Měna:"),
                       QStringLiteral("JVVE_Mena"), Kind::Letters, 28);
    JVVE_Mena->setMaxLength(2);

    QWidget *internet =
        addPage(QStringLiteral("TS_Uctovani"), QStringLiteral("Účtování internetu"));
    JVVE_FixedCost = addRow(internet, QStringLiteral("L_FixedCost"),
                            QStringLiteral("Pevná sazba při zahájení sezení               %s"),
                            QStringLiteral("JVVE_FixedCost"), Kind::Real);
    JVVE_TSLength = addRow(internet, QStringLiteral("L_TSLength"),
                           QStringLiteral("Velikost časového okna (timeslot)               sekund"),
                           QStringLiteral("JVVE_TSLength"), Kind::Integer);
    // A slot of no length would price nothing; the tariff falls back to its default for 0.
    JVVE_TSLength->setMinimum(1);
    // The upper limit is that of the uint32_t field into which FormClose casts the value.
    JVVE_TSLength->setMaximum(std::numeric_limits<uint32_t>::max());
    JVVE_TSCost = addRow(internet, QStringLiteral("L_TSCost"),
                         QStringLiteral("Cena časového okna               %s"),
                         QStringLiteral("JVVE_TSCost"), Kind::Real);
    L_TarifNote = new QLabel(QStringLiteral("Změna tarifu platí i pro běžící sezení."), internet);
    L_TarifNote->setObjectName(QStringLiteral("L_TarifNote"));
    L_TarifNote->setWordWrap(true);
    // Set once from the constructor's argument; the note does not follow sessions that start or
    // end while the dialog is open.
    L_TarifNote->setVisible(sessionsRunning);
    // Rows are taken by position: 0 is the fixed rate and 2 the price of a slot, with the slot
    // length between them. A row added above either one shifts these numbers, and the currency
    // would then go into the wrong caption.
    L_FixedCost = m_rows[internet].at(0).label;
    L_TSCost = m_rows[internet].at(2).label;

    QWidget *contact = addPage(QStringLiteral("TS_Kontakt"), QStringLiteral("Kontakt"));
    JVVE_Web = addRow(contact, QStringLiteral("L_Web"), QStringLiteral("Web:"),
                      QStringLiteral("JVVE_Web"), Kind::AnyText, 220);
    // A longer stored address is cut in the edit only; text returns the full one as long as the
    // field is not changed.
    JVVE_Web->setMaxLength(32);
    JVVE_Phone = addRow(contact, QStringLiteral("L_Phone"), QStringLiteral("Telefon:"),
                        QStringLiteral("JVVE_Phone"), Kind::LettersDigits, 220);
    JVVE_Phone->setMaxLength(32);
    JVVE_Web->installEventFilter(this);
    buildReceiptPage();
    buildVatPage();

    // The values are loaded before textChanged is connected. Otherwise the first setValue would be
    // compared with a still empty m_loaded entry, and the restart note would show although nobody
    // changed the number.
    FormCreate();
    connect(JVVE_Stanic, &QLineEdit::textChanged, this, [this] {
        // Compared with the loaded text, so typing the old number again hides the note.
        L_StanicNote->setVisible(JVVE_Stanic->text() != m_loaded.value(JVVE_Stanic));
    });
    // This page lays itself out and is not entered in m_pages, so placeControls asks only for its
    // minimum size. The pairings file is looked up from the process's current directory at the
    // moment the dialog opens.
    m_stationsPage = new TStationsPage(
        SettingsPath(), QDir::current().filePath(Pairings::DefaultFile), PG_Nastaveni);
    PG_Nastaveni->addTab(m_stationsPage, QStringLiteral("Stanice"));
    // Comes last because it needs the captions with the currency filled in, the complete tab bar
    // and the stations page.
    placeControls();
    PG_Nastaveni->setCurrentIndex(0);
}

// The form lives on the stack for the length of exec; done writes the fields back before exec
// returns, so the caller can read the new settings right after this call.
void TSettingsForm::Execute(QWidget *owner, TSettings &settings, bool sessionsRunning)
{
    TSettingsForm form(owner, settings, sessionsRunning);
    form.exec();
}

// Pages must be made here to be laid out: placeControls walks m_pages, and m_rows is keyed by the
// returned page.
QWidget *TSettingsForm::addPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget(PG_Nastaveni);
    page->setObjectName(name);
    PG_Nastaveni->addTab(page, caption);
    m_pages << page;
    return page;
}

// Rows appear from top to bottom in the order of the calls. A width of 0 suits only a caption with
// a run of blanks; a caption without one needs a width, or its edit would be 0 pixels wide.
TValidateEdit *TSettingsForm::addRow(QWidget *page, const QString &labelName, const QString &text,
                                     const QString &editName, TValidateEdit::Kind kind, int width)
{
    auto *label = new QLabel(text, page);
    label->setObjectName(labelName);
    // The currency is free text that ends up in two of these captions, so it must not be read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    // Captions are bold in addRow, addChoice and addCheck alike, which lets placeControls measure
    // them with one set of font metrics.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    auto *edit = new TValidateEdit(kind, page);
    edit->setObjectName(editName);
    StyleDialogEdit(edit);
    // Lets eventFilter see the keys of this edit, so that Enter moves the focus on.
    edit->installEventFilter(this);
    NameByCaption(label, edit);
    m_rows[page].append({label, edit, width});
    return edit;
}

// Works like addRow but returns a combo box, which gets no event filter. The order of the items
// matters, because the callers store the chosen index.
QComboBox *TSettingsForm::addChoice(QWidget *page, const QString &labelName, const QString &text,
                                    const QString &comboName, const QStringList &items, int width)
{
    auto *label = new QLabel(text, page);
    label->setObjectName(labelName);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto *combo = new QComboBox(page);
    combo->setObjectName(comboName);
    combo->addItems(items);
    NameByCaption(label, combo);
    m_rows[page].append({label, combo, width});
    return combo;
}

// The printer list is the printing system's at the time the dialog opens; a chosen printer that
// has gone stays listed, so that it is not changed unasked.
void TSettingsForm::buildReceiptPage()
{
    using Kind = TValidateEdit::Kind;
    QWidget *receipt = addPage(QStringLiteral("TS_Uctenka"), QStringLiteral("Účtenka"));
    // The item order is that of TReceiptPrint: FormCreate uses the enum's number as the index and
    // FormClose casts the index back. A new or moved item needs the same change in the enum.
    CB_ReceiptPrint = addChoice(
        receipt, QStringLiteral("L_ReceiptPrint"), QStringLiteral("Tisk účtenky:"),
        QStringLiteral("CB_ReceiptPrint"),
        {QStringLiteral("nikdy"), QStringLiteral("na dotaz"), QStringLiteral("vždy")}, 120);
    // Index 0 stands for an empty printer name in the settings; FormCreate and FormClose both rely
    // on this entry being first.
    QStringList printers{QStringLiteral("(výchozí tiskárna)")};
    printers << QPrinterInfo::availablePrinterNames();
    if (!m_settings.ReceiptPrinter.isEmpty() && !printers.contains(m_settings.ReceiptPrinter))
        printers << m_settings.ReceiptPrinter;
    CB_ReceiptPrinter =
        addChoice(receipt, QStringLiteral("L_ReceiptPrinter"), QStringLiteral("Tiskárna:"),
                  QStringLiteral("CB_ReceiptPrinter"), printers, 200);
    // The index is cast to and from TReceiptPaper, so these items must keep the order of that
    // enum.
    CB_ReceiptPaper = addChoice(
        receipt, QStringLiteral("L_ReceiptPaper"), QStringLiteral("Papír:"),
        QStringLiteral("CB_ReceiptPaper"),
        {QStringLiteral("role 58 mm"), QStringLiteral("role 80 mm"), QStringLiteral("A4")}, 120);
    const QString labels[] = {QStringLiteral("Název:"), QStringLiteral("Adresa:"),
                              QStringLiteral("DIČ:")};
    // Object names count from 1 and the array from 0: JVVE_ReceiptHeader1 is element 0, the name
    // of the business.
    for (int i = 0; i < 3; ++i) {
        JVVE_ReceiptHeader[size_t(i)] =
            addRow(receipt, QStringLiteral("L_ReceiptHeader%1").arg(i + 1), labels[i],
                   QStringLiteral("JVVE_ReceiptHeader%1").arg(i + 1), Kind::AnyText, 220);
        JVVE_ReceiptHeader[size_t(i)]->setMaxLength(64);
    }
}

QCheckBox *TSettingsForm::addCheck(QWidget *page, const QString &labelName, const QString &text,
                                   const QString &checkName)
{
    auto *label = new QLabel(text, page);
    label->setObjectName(labelName);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto *check = new QCheckBox(page);
    check->setObjectName(checkName);
    // remove changes its string in place, so it works on a copy; the visible label keeps its
    // colon.
    check->setAccessibleName(QString(text).remove(u':'));
    label->setBuddy(check);
    check->installEventFilter(this);
    m_rows[page].append({label, check, 20});
    return check;
}

// Adds two tabs, first the one for VAT and payments and then the one for the seller.
void TSettingsForm::buildVatPage()
{
    using Kind = TValidateEdit::Kind;
    // Gives a spoken name without the colon, the gap and the unit that the visible caption
    // carries.
    const auto named = [](QWidget *edit, const QString &name) {
        edit->setAccessibleName(name);
        return edit;
    };
    QWidget *vat = addPage(QStringLiteral("TS_Dph"), QStringLiteral("DPH a platby"));
    ChB_PodlePolozek =
        addCheck(vat, QStringLiteral("L_PodlePolozek"), QStringLiteral("Sazby DPH podle položek:"),
                 QStringLiteral("ChB_PodlePolozek"));
    // A list with semicolons is no single number, so the edit accepts any text; ParseVatRates
    // reads it when the dialog closes.
    JVVE_Sazby = addRow(vat, QStringLiteral("L_Sazby"), QStringLiteral("Sazby DPH (%):"),
                        QStringLiteral("JVVE_Sazby"), Kind::AnyText, 120);
    JVVE_Sazby->setToolTip(
        QStringLiteral("Sazby oddělené středníkem, první platí pro zboží bez vlastní sazby, "
                       "např. 21;12;0"));
    named(JVVE_Sazby, QStringLiteral("Sazby DPH"));
    JVVE_DphInternet = addRow(vat, QStringLiteral("L_DphInternet"),
                              QStringLiteral("Sazba DPH internetu:            %"),
                              QStringLiteral("JVVE_DphInternet"), Kind::Real);
    JVVE_DphInternet->setMinimum(0);
    JVVE_DphInternet->setMaximum(100);
    named(JVVE_DphInternet, QStringLiteral("Sazba DPH internetu"));
    // The index goes straight to and from TCashRounding, so the order here, half a unit, a whole
    // unit, none, has to match the enum.
    CB_Zaokrouhleni =
        addChoice(vat, QStringLiteral("L_Zaokrouhleni"), QStringLiteral("Zaokrouhlení hotovosti:"),
                  QStringLiteral("CB_Zaokrouhleni"),
                  {FormatFixed(0.5), FormatFixed(1.0), QStringLiteral("bez zaokrouhlení")}, 130);
    CB_Zaokrouhleni->setAccessibleName(QStringLiteral("Zaokrouhlení hotovosti"));
    ChB_Neplatce = addCheck(vat, QStringLiteral("L_Neplatce"), QStringLiteral("Neplátce DPH:"),
                            QStringLiteral("ChB_Neplatce"));

    QWidget *seller = addPage(QStringLiteral("TS_Prodejce"), QStringLiteral("Prodejce"));
    // Makes one seller row with a fixed edit width and a length limit. The limit shortens what the
    // edit shows, while a longer stored value survives if the field is left alone.
    const auto sellerRow = [&](const char *label, const QString &text, const char *edit,
                               const QString &name, Kind kind, int length) {
        TValidateEdit *result =
            addRow(seller, QString::fromLatin1(label), text, QString::fromLatin1(edit), kind, 220);
        result->setMaxLength(length);
        named(result, name);
        return result;
    };
    JVVE_Nazev = sellerRow("L_Nazev", QStringLiteral("Název, firma:"), "JVVE_Nazev",
                           QStringLiteral("Název, firma"), Kind::AnyText, 64);
    JVVE_Sidlo = sellerRow("L_Sidlo", QStringLiteral("Sídlo:"), "JVVE_Sidlo",
                           QStringLiteral("Sídlo"), Kind::AnyText, 64);
    JVVE_ICO = sellerRow("L_ICO", QStringLiteral("IČO:"), "JVVE_ICO", QStringLiteral("IČO"),
                         Kind::LettersDigits, 12);
    JVVE_DIC = sellerRow("L_DIC", QStringLiteral("DIČ:"), "JVVE_DIC", QStringLiteral("DIČ"),
                         Kind::LettersDigits, 14);
    JVVE_Provozovna = sellerRow("L_Provozovna", QStringLiteral("Provozovna:"), "JVVE_Provozovna",
                                QStringLiteral("Provozovna"), Kind::AnyText, 64);
}

// Runs once per dialog, as the first step uses up the placeholder in the captions. A currency
// typed in later therefore reaches these captions only when the dialog is next opened.
void TSettingsForm::FormCreate()
{
    for (QLabel *label : {L_FixedCost, L_TSCost}) {
        label->setText(label->text().replace(Placeholder, m_settings.Mena));
        // The caption has just changed, so the edit is named again from it; the buddy link leads
        // from the label to its edit.
        NameByCaption(label, label->buddy());
    }

    JVVE_Stanic->setMaximum(TSettings::MaxStanic);
    load(JVVE_Stanic, m_settings.Stanic);
    load(JVVE_DPH, m_settings.DPH);
    load(JVVE_Mena, m_settings.Mena);
    load(JVVE_FixedCost, m_settings.CenaFixed);
    load(JVVE_TSLength, m_settings.TimeSlotLength);
    load(JVVE_TSCost, m_settings.CenaTimeSlot);
    load(JVVE_Web, m_settings.Web);
    load(JVVE_Phone, m_settings.Telefon);
    CB_ReceiptPrint->setCurrentIndex(int(m_settings.ReceiptPrint));
    // findText finds a stored name even when the printer has gone, because buildReceiptPage has
    // added it to the list.
    CB_ReceiptPrinter->setCurrentIndex(
        m_settings.ReceiptPrinter.isEmpty()
            ? 0
            : CB_ReceiptPrinter->findText(m_settings.ReceiptPrinter));
    CB_ReceiptPaper->setCurrentIndex(int(m_settings.ReceiptPaper));
    for (size_t i = 0; i < JVVE_ReceiptHeader.size(); ++i)
        load(JVVE_ReceiptHeader[i], m_settings.ReceiptHeader[i]);
    ChB_PodlePolozek->setChecked(m_settings.DphPodlePolozek);
    // The rates are edited as one text. FormClose makes the same text from the unchanged settings
    // as its fallback.
    load(JVVE_Sazby, VatRatesText(m_settings.DphSazby));
    load(JVVE_DphInternet, m_settings.DphInternet);
    CB_Zaokrouhleni->setCurrentIndex(int(m_settings.ZaokrouhleniHotovosti));
    ChB_Neplatce->setChecked(m_settings.Neplatce);
    load(JVVE_Nazev, m_settings.Prodejce.Nazev);
    load(JVVE_Sidlo, m_settings.Prodejce.Sidlo);
    load(JVVE_ICO, m_settings.Prodejce.ICO);
    load(JVVE_DIC, m_settings.Prodejce.DIC);
    load(JVVE_Provozovna, m_settings.Prodejce.Provozovna);
}

// Remembers the text as the edit formatted it, not the number; number needs exactly this text to
// tell whether the user changed anything.
void TSettingsForm::load(TValidateEdit *edit, double value)
{
    edit->setValue(value);
    m_loaded[edit] = edit->text();
}

// The text is read back from the edit because setText may have shortened it to the maximum length.
void TSettingsForm::load(TValidateEdit *edit, const QString &value)
{
    edit->setText(value);
    m_loaded[edit] = edit->text();
}

// Each edit sits over its label's blanks, or right after a label that has none, so that the
// currency or unit follows the number.
void TSettingsForm::placeControls()
{
    // Needs at least one page with at least one row, as first has nothing to return from an empty
    // list.
    const QFontMetrics metrics(m_rows.value(m_pages.first()).first().label->font());
    const int blank = metrics.horizontalAdvance(u' ');
    const int editHeight = metrics.height() + 2;
    int width = DesignWidth;
    for (QWidget *page : std::as_const(m_pages)) {
        int top = Margin;
        for (const Row &row : m_rows.value(page)) {
            const QString text = row.label->text();
            const int labelWidth = metrics.horizontalAdvance(text);
            row.label->setGeometry(Margin, top, labelWidth + 2, editHeight);
            // The edit leaves one blank free on each side of the gap. With blanks of 4 pixels, a
            // gap of 12 and 60 pixels of text before it, the edit starts at 8 + 60 + 4 = 72 and is
            // 48 - 8 = 40 wide. It ends at 112, and the text after the gap begins at 116.
            const auto [start, length] = blankRun(text);
            const int lead = metrics.horizontalAdvance(text.left(start));
            const int editWidth =
                length > 0 ? metrics.horizontalAdvance(text.mid(start, length)) - 2 * blank
                           : row.width;
            row.edit->setGeometry(Margin + lead + blank, top, editWidth, editHeight);
            // The widest row of the pages so far wins, measured both by its caption and by the
            // right edge of its edit.
            width = std::max({width, Margin + labelWidth + 2 * Margin,
                              row.edit->geometry().right() + 3 * Margin});
            top += RowHeight;
        }
    }
    // The note has its room below the general rows whether it shows or not: the dialog keeps
    // its size; the tallest page sets the height.
    const int noteTop = Margin + RowHeight * int(m_rows.value(m_pages.first()).size());
    const int noteWidth = width - 2 * Margin;
    int noteHeight = 0;
    // Both notes share one position, which works because the general and the internet page have
    // three rows each: 8 + 3 * 24 = 80. A fourth row on the internet page alone would lie under
    // its note.
    for (QLabel *note : {L_StanicNote, L_TarifNote}) {
        // The notes wrap, so their height depends on the width. The dialog may still get wider
        // below, but the notes keep this width and so this height stays right.
        const int height = note->heightForWidth(noteWidth);
        note->setGeometry(Margin, noteTop, noteWidth, height);
        noteHeight = std::max(noteHeight, height);
    }
    qsizetype rows = 3;
    for (QWidget *page : std::as_const(m_pages))
        rows = std::max(rows, m_rows.value(page).size());
    // The receipt page has the most rows, six, which take 144 pixels; the notes start after 72.
    // With a tab bar of 24 pixels and a note of 30, the height is 24 + max(144, 102) + 24 = 192,
    // above the design height of 127.
    int height =
        std::max(DesignHeight, PG_Nastaveni->tabBar()->sizeHint().height() +
                                   std::max(int(rows) * RowHeight, noteTop - Margin + noteHeight) +
                                   3 * Margin);
    // The tab bar and the stations page are counted in only now, as neither affects where the rows
    // stand.
    width = std::max({width, PG_Nastaveni->tabBar()->sizeHint().width() + 2 * Margin,
                      m_stationsPage->minimumSizeHint().width() + 2 * Margin});
    height = std::max(height, PG_Nastaveni->tabBar()->sizeHint().height() +
                                  m_stationsPage->minimumSizeHint().height() + 3 * Margin);
    PG_Nastaveni->setGeometry(0, 0, width, height);
    setFixedSize(width, height);
}

// Enter moves on to the next control and goes no further.
bool TSettingsForm::JVVEKeyPress(QKeyEvent *event)
{
    if (!isEnter(event))
        return false;
    // The key is reported as consumed, since QDialog would otherwise answer Enter by pressing its
    // default button.
    focusNextChild();
    return true;
}

// Gets the events of the edits and check boxes before they do; returning true keeps the event from
// them.
bool TSettingsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && JVVEKeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    // The double click is not consumed, so the edit still handles it in its usual way.
    if (watched == JVVE_Web && event->type() == QEvent::MouseButtonDblClick)
        Guarded([this] { JVVE_WebDblClick(); });
    return QDialog::eventFilter(watched, event);
}

void TSettingsForm::JVVE_WebDblClick()
{
    if (JVVE_Web->text().isEmpty())
        return;
    // Uses the address as it stands in the edit, saved or not; one that gives no valid URL opens
    // nothing.
    const QUrl url = WebAddressUrl(JVVE_Web->text());
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void TSettingsForm::done(int result)
{
    if (!m_closed) {
        // Set before saving, because the stations page may open a message box whose event loop
        // could lead to done a second time.
        m_closed = true;
        Guarded([this] {
            // The shared settings are written first and the stations page's own file after them,
            // both while the dialog is still open.
            FormClose();
            m_stationsPage->Save();
        });
    }
    // Hides the dialog and ends exec, so it has to follow the saving.
    QDialog::done(result);
}

// A value the user did not touch goes back as it was, not as the edit rounded or cut it.
double TSettingsForm::number(TValidateEdit *edit, double current)
{
    // commit comes first, so that the comparison and value both work on the text it leaves in the
    // edit.
    edit->commit();
    return edit->text() == m_loaded.value(edit) ? current : edit->value();
}

// An example of the fallback: a stored currency "EUR" is cut to "EU" by the limit of two
// characters, and m_loaded holds "EU" as well. Left alone, the field returns "EUR"; changed to
// "Kč", it returns "Kč".
QString TSettingsForm::text(TValidateEdit *edit, const QString &current) const
{
    return edit->text() == m_loaded.value(edit) ? current : edit->text();
}

// Copies the controls into m_settings and passes each edit's present setting as the value to keep
// when nothing was typed.
void TSettingsForm::FormClose()
{
    m_settings.Stanic = int32_t(number(JVVE_Stanic, m_settings.Stanic));
    m_settings.DPH = number(JVVE_DPH, m_settings.DPH);
    m_settings.Mena = text(JVVE_Mena, m_settings.Mena);
    m_settings.CenaFixed = number(JVVE_FixedCost, m_settings.CenaFixed);
    // The detour through double loses nothing, as a double holds each 32-bit whole number exactly.
    m_settings.TimeSlotLength = uint32_t(number(JVVE_TSLength, m_settings.TimeSlotLength));
    m_settings.CenaTimeSlot = number(JVVE_TSCost, m_settings.CenaTimeSlot);
    m_settings.Web = text(JVVE_Web, m_settings.Web);
    m_settings.Telefon = text(JVVE_Phone, m_settings.Telefon);
    m_settings.ReceiptPrint = TReceiptPrint(CB_ReceiptPrint->currentIndex());
    // Index 0 is the default printer and -1 means no selection; both are stored as an empty name.
    m_settings.ReceiptPrinter =
        CB_ReceiptPrinter->currentIndex() <= 0 ? QString() : CB_ReceiptPrinter->currentText();
    m_settings.ReceiptPaper = TReceiptPaper(CB_ReceiptPaper->currentIndex());
    for (size_t i = 0; i < JVVE_ReceiptHeader.size(); ++i)
        m_settings.ReceiptHeader[i] = text(JVVE_ReceiptHeader[i], m_settings.ReceiptHeader[i]);
    m_settings.DphPodlePolozek = ChB_PodlePolozek->isChecked();
    // A list that does not read as rates leaves the rates as they were.
    if (const std::vector<double> rates =
            ParseVatRates(text(JVVE_Sazby, VatRatesText(m_settings.DphSazby)));
        !rates.empty())
        m_settings.DphSazby = rates;
    m_settings.DphInternet = number(JVVE_DphInternet, m_settings.DphInternet);
    // The reverse of the cast in FormCreate; it holds as long as the items keep the order of the
    // enum.
    m_settings.ZaokrouhleniHotovosti = TCashRounding(CB_Zaokrouhleni->currentIndex());
    m_settings.Neplatce = ChB_Neplatce->isChecked();
    m_settings.Prodejce.Nazev = text(JVVE_Nazev, m_settings.Prodejce.Nazev);
    m_settings.Prodejce.Sidlo = text(JVVE_Sidlo, m_settings.Prodejce.Sidlo);
    m_settings.Prodejce.ICO = text(JVVE_ICO, m_settings.Prodejce.ICO);
    m_settings.Prodejce.DIC = text(JVVE_DIC, m_settings.Prodejce.DIC);
    m_settings.Prodejce.Provozovna = text(JVVE_Provozovna, m_settings.Prodejce.Provozovna);
    // The owner repaints: amounts show the new currency, the station grid is laid out again.
    if (QWidget *owner = parentWidget())
        owner->window()->update();
}
