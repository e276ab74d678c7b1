// The link's lines and the station window's views: split by the line reader and parsed from
// either side; what parses is built again to the same message, and the counter's and the
// station's halves take it without harm.
#include "fuzzenv.h"
#include "fuzzinit.h"

#include "core/stationlink/linereader.h"
#include "core/stationlink/linkmessage.h"
#include "core/stationlink/stationlinkstate.h"
#include "core/stationlink/stationside.h"
#include "core/stationlink/stationview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using LinkMessage::From;
    const QByteArray bytes = Fuzz::Input(data, size);
    TLineReader reader(LinkMessage::MaxLine);
    // In two pieces, as a socket may deliver them.
    const qsizetype half = bytes.size() / 2;
    reader.Append(bytes.left(half));
    reader.Append(bytes.mid(half));

    TStationLinkState counter(1);
    counter.SetPaired(true);
    counter.Connected();
    TStationSide station(1, {}, QStringLiteral("b00d"));
    while (const auto line = reader.Next()) {
        FUZZ_CHECK(line->size() <= LinkMessage::MaxLine && !line->contains('\n'));
        // The station window's view, the same way.
        if (const auto view = StationView::Parse(*line)) {
            const QByteArray again = StationView::Build(*view);
            FUZZ_CHECK(again.endsWith('\n') && again.size() <= LinkMessage::MaxLine + 1);
            FUZZ_CHECK(StationView::Parse(again.chopped(1)) == view);
        }
        for (const From from : {From::Counter, From::Station}) {
            const auto message = LinkMessage::Parse(*line, from);
            if (!message)
                continue;
            FUZZ_CHECK(LinkMessage::Sender(message->kind) == from);
            const QByteArray again = LinkMessage::Build(*message);
            FUZZ_CHECK(again.endsWith('\n'));
            const auto reparsed = LinkMessage::Parse(again.chopped(1), from);
            FUZZ_CHECK(reparsed && *reparsed == *message);
            if (from == From::Counter) {
                const int64_t applied = station.Saved().applied;
                station.Receive(*message);
                FUZZ_CHECK(station.Saved().applied >= applied);
            } else {
                for (const auto &reply : counter.Receive(*message, 0).send)
                    FUZZ_CHECK(
                        LinkMessage::Parse(LinkMessage::Build(reply).chopped(1), From::Counter));
            }
        }
    }
    return 0;
}
