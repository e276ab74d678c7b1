/*
 * Adds up, per user and in total, the cancellations, discounts and lowered counts of an event log.
 * Add passes the bytes to a TEventReader, which hands its parsed lines to State::take; take
 * filters them by day and kind and adds each one to the user's sums and to the total. Finish lets
 * the reader end its last line and then moves the report out of the state, so it is called once,
 * after the last Add.
 */
#include "core/report/eventsreport.h"

#include "core/eventlog/eventreader.h"
#include "core/users/usernameorder.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Rounds instead of cutting, since a double such as 19.99 times 100 can fall just below 1999. An
// event without an amount adds 0.
TCents Cents(const std::optional<double> &amount)
{
    return amount ? TCents(std::llround(*amount * 100)) : 0;
}

bool AddEvent(TUserEventTotals &totals, const TEvent &event)
{
    const TCents amount = Cents(event.Amount);
    if (event.Kind == EventKind::SessionCancelled) {
        ++totals.SessionsCancelled;
        totals.SessionsCancelledAmount += amount;
    } else if (event.Kind == EventKind::BillCancelled) {
        ++totals.BillsCancelled;
        totals.BillsCancelledAmount += amount;
    } else if (event.Kind == EventKind::Discount) {
        totals.Discounts += amount;
    } else if (event.Kind == EventKind::CountLowered) {
        totals.UnitsLowered += LoweredUnits(event.Details);
        totals.LoweredAmount += amount;
    } else {
        return false;
    }
    return true;
}

// Must name the same kinds as AddEvent. It is asked before the user is looked up, so that an event
// of another kind does not give its user a row of zeros.
bool Counted(const QString &kind)
{
    return kind == EventKind::SessionCancelled || kind == EventKind::BillCancelled ||
           kind == EventKind::Discount || kind == EventKind::CountLowered;
}

} // namespace

// Reads the two numbers at the very end of the details: "12 -> 9" gives 3, while a raise such as
// "9 -> 12" is held at 0.
int64_t LoweredUnits(const QString &details)
{
    // Windows-1250 has no arrow: the file holds "?" in its place, or "->" where a writer chose it.
    static const QRegularExpression change(QStringLiteral("(\\d+)\\s*(?:→|\\?|->)\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = change.match(details);
    if (!match.hasMatch())
        return 0;
    return std::max<int64_t>(0, match.captured(1).toLongLong() - match.captured(2).toLongLong());
}

struct TEventsReportBuilder::State
{
    QDate from;
    QDate to;
    std::map<QString, TUserEventTotals> users;
    TEventsReport report;
    // Declared last and so destroyed first: its callback points back into this State.
    std::unique_ptr<TEventReader> reader;

    // True asks for the next line, also after an event that is not counted; false stops the reader
    // once the report is refused.
    bool take(const TEventLine &line)
    {
        const QDate day = line.Event.When.date();
        if (day < from || day > to || !Counted(line.Event.Kind))
            return true;
        auto found = users.find(line.Event.User);
        if (found == users.end()) {
            // Checked for new names only, so users already held go on being summed when the map is
            // full.
            if (users.size() >= size_t(MaxReportUsers)) {
                report.Refused =
                    QStringLiteral("události uvádějí víc než %1 uživatelů").arg(MaxReportUsers);
                return false;
            }
            found = users.emplace(line.Event.User, TUserEventTotals()).first;
        }
        AddEvent(found->second, line.Event);
        AddEvent(report.Total, line.Event);
        return true;
    }
};

TEventsReportBuilder::TEventsReportBuilder(const QDate &from, const QDate &to)
    : m_state(std::make_unique<State>())
{
    m_state->from = from;
    m_state->to = to;
    m_state->report.Read = true;
    State *state = m_state.get();
    m_state->reader = std::make_unique<TEventReader>(
        [state](const TEventLine &line) { return state->take(line); });
}

TEventsReportBuilder::~TEventsReportBuilder() = default;

bool TEventsReportBuilder::Add(const char *data, qsizetype size)
{
    return m_state->report.Refused.isEmpty() && m_state->reader->Add(data, size);
}

TEventsReport TEventsReportBuilder::Finish()
{
    State &state = *m_state;
    // The last line may still reach take here and even refuse the report, so the report is moved
    // out only afterwards.
    if (state.report.Refused.isEmpty())
        state.reader->Finish();
    TEventsReport report = std::move(state.report);
    report.Damaged = state.reader->Damaged();
    report.FirstDamagedLines = state.reader->FirstDamagedLines();
    for (const auto &[user, totals] : state.users)
        report.Users.append({user, totals});
    // Names that this order holds equal keep the map's order, as the sort is stable.
    const UserNameOrder order;
    std::stable_sort(report.Users.begin(), report.Users.end(),
                     [&order](const auto &a, const auto &b) { return order(a.first, b.first); });
    return report;
}
