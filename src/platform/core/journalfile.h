#pragma once

#include "platform/core/fileio.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Appends `entry` (built only once the file is open, so that a first attempt carries the time of
// writing) to a journal and brings it to the disk. A file this call creates first gets `header`.
// A failure leaves the file as it was: the created file is removed, a partial entry cut off. A
// symbolic link in the journal's place is refused, never followed.
//
// `prepare`, when given, runs on the open file (then opened for reading too) before the entry is
// built, to mend or read what the file holds; it returns 0 or an errno value, which stops the
// append. What it leaves is the state that a later failure goes back to.
FileResult AppendJournalEntry(const QString &path, const QByteArray &header,
                              const std::function<QByteArray()> &entry,
                              const std::function<int(int fd)> &prepare = {});
