/*
 * Lays a report out as a scrolled column of labels and tables. ShowReport and ShowMessage each
 * empty the column first and then append to it through the add methods, so the order of calls is
 * the order on the page. The widgets themselves are the only store of the content: Text reads it
 * back from them. An accessibility factory, installed with the first view, makes the heading
 * labels known as headings.
 */
#include "ui/report/reportview.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A class of its own: Qt's widget factory, which answers for a QLabel, knows nothing of it.
class THeadingLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// A heading label reads as a heading of its level, as in a web page.
class HeadingAccessible : public QAccessibleWidget
{
public:
    // The role is the same for each heading; the level does not reach this class.
    explicit HeadingAccessible(QWidget *label) : QAccessibleWidget(label, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {}; }
};

// The cast works because THeadingLabel has Q_OBJECT, which is also why the moc file is included at
// the end. Null for other objects lets Qt ask its remaining factories.
QAccessibleInterface *HeadingFactory(const QString &, QObject *object)
{
    auto *label = qobject_cast<THeadingLabel *>(object);
    return label ? new HeadingAccessible(label) : nullptr;
}

} // namespace

TReportView::TReportView(QWidget *parent) : QScrollArea(parent)
{
    // A static initialiser runs once per process, so further views do not install the factory
    // again. The comma expression supplies a value, as installFactory returns none.
    static const bool installed = (QAccessible::installFactory(HeadingFactory), true);
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("P_Report"));
    setAccessibleName(QStringLiteral("Přehled"));
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Base);
    // The page has no parent yet; setWidget below takes ownership of it. The layout is put on the
    // page before that call, as QScrollArea requires.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("P_ReportPage"));
    m_column = new QVBoxLayout(m_page);
    m_column->setAlignment(Qt::AlignTop);
    setWidget(m_page);
}

void TReportView::clear()
{
    // Taking an item out of the layout leaves its widget a child of the page, still visible, so
    // both are deleted. For an item without a widget the first delete gets null, which does
    // nothing.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void TReportView::ShowMessage(const QString &text)
{
    clear();
    addParagraph(text);
}

void TReportView::ShowReport(const TBillsReport &report, const TEventsReport &events)
{
    clear();
    addHeading(ReportTitle(report, TReportDates::Regional), 1);
    if (report.Currencies.isEmpty())
        addParagraph(NoBillsText());
    // Each currency gets its own heading and tables, so amounts in different currencies are never
    // put into one table here.
    for (const TCurrencyReport &currency : report.Currencies) {
        addHeading(QStringLiteral("Měna: %1").arg(currency.Currency), 2);
        TReportTable days{QStringLiteral("Celkem po dnech"),
                          {QStringLiteral("Den"), QStringLiteral("Celkem")},
                          {}};
        for (const auto &[day, totals] : currency.Days)
            days.Rows.append(
                {day.toString(QStringLiteral("yyyy-MM-dd")), FormatCents(totals.Total)});
        addTable(days);
        for (const TReportTable &table : CurrencyTables(currency))
            addTable(table);
    }
    // The events table appears only if the events were read; the text on damaged events is asked
    // for either way.
    if (events.Read)
        addTable(EventsTable(events));
    if (const QString skipped = SkippedText(report); !skipped.isEmpty())
        addParagraph(skipped);
    if (const QString damaged = DamagedEventsText(events); !damaged.isEmpty())
        addParagraph(damaged);
}

void TReportView::addHeading(const QString &text, int level)
{
    auto *heading = new THeadingLabel(text, m_page);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setBold(true);
    // The level only chooses the size: from a 10 point font, level 1 gives 16, level 2 gives 13
    // and others 11 points.
    font.setPointSizeF(font.pointSizeF() * (level == 1 ? 1.6 : level == 2 ? 1.3 : 1.1));
    heading->setFont(font);
    m_column->addWidget(heading);
}

void TReportView::addParagraph(const QString &text)
{
    auto *paragraph = new QLabel(text, m_page);
    paragraph->setTextFormat(Qt::PlainText);
    paragraph->setWordWrap(true);
    paragraph->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_column->addWidget(paragraph);
}

void TReportView::addTable(const TReportTable &table)
{
    addHeading(table.Title, 3);
    auto *cells = new QTableWidget(int(table.Rows.size()), int(table.Header.size()), m_page);
    cells->setObjectName(QStringLiteral("TW_ReportTable"));
    cells->setAccessibleName(table.Title);
    cells->setHorizontalHeaderLabels(table.Header);
    cells->verticalHeader()->hide();
    cells->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cells->setSelectionMode(QAbstractItemView::SingleSelection);
    cells->setWordWrap(false);
    cells->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cells->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next widget instead of walking through the cells; the arrow keys still
    // move inside the table.
    cells->setTabKeyNavigation(false);
    QFont bold = cells->font();
    bold.setBold(true);
    for (int row = 0; row < table.Rows.size(); ++row) {
        const QStringList &texts = table.Rows[row];
        // Both limits matter: texts beyond the header have no column and are left out, and a row
        // shorter than the header leaves cells without an item, which Text allows for.
        for (int column = 0; column < texts.size() && column < table.Header.size(); ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            // The first column names the row; the others are numbers; the last row is the total.
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            if (row == table.Rows.size() - 1 && table.Rows.size() > 1)
                item->setFont(bold);
            cells->setItem(row, column, item);
        }
    }
    // The sizes must be settled before the sums below, which read the resulting widths and
    // heights.
    cells->resizeColumnsToContents();
    cells->resizeRowsToContents();
    // The table shows whole: the page scrolls, not each table.
    int width = 2 * cells->frameWidth();
    // With a frame of 1 and columns of 80 and 60 the width is 2 + 80 + 60 = 142. Since both scroll
    // bars are off, anything not counted here would be cut off.
    for (int column = 0; column < cells->columnCount(); ++column)
        width += cells->columnWidth(column);
    int height = 2 * cells->frameWidth() + cells->horizontalHeader()->height();
    for (int row = 0; row < cells->rowCount(); ++row)
        height += cells->rowHeight(row);
    cells->setFixedSize(width, height);
    m_column->addWidget(cells, 0, Qt::AlignLeft);
}

// Walks the column in page order. Headings match the QLabel cast too, as their class derives from
// it; a table gives its header line and then one line for each row, with tabs between cells.
QString TReportView::Text() const
{
    QStringList lines;
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget *widget = m_column->itemAt(i)->widget();
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            lines << label->text();
        } else if (const auto *cells = qobject_cast<const QTableWidget *>(widget)) {
            QStringList header;
            for (int column = 0; column < cells->columnCount(); ++column)
                header << cells->horizontalHeaderItem(column)->text();
            lines << header.join(u'\t');
            for (int row = 0; row < cells->rowCount(); ++row) {
                QStringList texts;
                // A cell without an item gives an empty text, so the later columns keep their
                // place in the line.
                for (int column = 0; column < cells->columnCount(); ++column)
                    texts << (cells->item(row, column) ? cells->item(row, column)->text()
                                                       : QString());
                lines << texts.join(u'\t');
            }
        }
    }
    return lines.join(u'\n');
}

#include "reportview.moc"
