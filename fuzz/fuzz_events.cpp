// events.csv: the reader, whatever the pieces its bytes come in; the day index and a day read
// through it give each day exactly the lines the reader dates to it; the chain check reads it all.
#include "fuzzenv.h"
#include "fuzzinit.h"

#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventdayindex.h"
#include "core/eventlog/eventreader.h"

#include <map>

namespace {

struct Read
{
    std::map<QDate, QList<int64_t>> days; // line numbers by day
    QList<QByteArray> raw;
    int64_t damaged = 0;
};

// The piece must be at least 1, or the loop over the bytes would never advance. Both callers
// ensure that.
Read readAll(const QByteArray &bytes, qsizetype piece)
{
    Read read;
    // The callback fills read by reference while the reader is fed. It returns true each time,
    // which is why Add is required to return true for every piece.
    TEventReader reader([&read](const TEventLine &line) {
        FUZZ_CHECK(line.Event.When.isValid());
        FUZZ_CHECK(line.Check.size() == 64);
        read.days[line.Event.When.date()].append(line.Line);
        read.raw.append(line.Raw);
        return true;
    });
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        FUZZ_CHECK(reader.Add(bytes.constData() + at, std::min(piece, bytes.size() - at)));
    reader.Finish();
    read.damaged = reader.Damaged();
    // The count of damaged lines has no cap here but the list of them does, so the list's length
    // must be the smaller of the count and the cap.
    FUZZ_CHECK(reader.FirstDamagedLines().size() ==
               std::min<int64_t>(read.damaged, ReportedDamagedLines));
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::Input(data, size);
    const Read whole = readAll(bytes, std::max<qsizetype>(bytes.size(), 1));
    // Pieces run from 1 to 13 bytes: a first byte of 30 gives 30 % 13 + 1 = 5.
    const Read pieces = readAll(bytes, size ? qsizetype(data[0] % 13) + 1 : 1);
    FUZZ_CHECK(pieces.days == whole.days && pieces.raw == whole.raw);
    FUZZ_CHECK(pieces.damaged == whole.damaged);

    Fuzz::ClearFolder();
    const QString path = Fuzz::Path(QStringLiteral("events.csv"));
    Fuzz::WriteFile(QStringLiteral("events.csv"), bytes);
    TEventDayIndex index;
    // The index has to be updated from the file before Ranges can be asked for a day.
    FUZZ_CHECK(index.Update(path).ok);
    for (const auto &[date, lines] : whole.days) {
        TEventDay day;
        // The last number, 1 << 20, is 1048576; the day must come back within it, as Truncated is
        // checked to be false below.
        FUZZ_CHECK(ReadEventDay(path, index.Ranges(date), 1 << 20, day).ok);
        QList<int64_t> read;
        for (const TEventLine &line : day.Lines) {
            FUZZ_CHECK(line.Event.When.date() == date);
            read.append(line.Line);
        }
        // Comparing the lists catches a line that is missing, doubled or out of order.
        FUZZ_CHECK(read == lines);
        FUZZ_CHECK(!day.Truncated);
    }

    const TEventChainResult chain = VerifyEventChain(path);
    // Arbitrary bytes need not form a valid chain, so any verdict passes except that the file
    // could not be read.
    FUZZ_CHECK(chain.Status != EventChainStatus::Unreadable);
    return 0;
}
