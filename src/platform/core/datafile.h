#pragma once

#include "platform/core/fileio.h"

#include <QByteArray>
#include <QString>

#include <functional>

// How loading a data file went; the caller tells the user about Damaged and Unreadable.
struct DataFileLoad
{
    enum Status
    {
        Loaded,     // read whole
        Missing,    // no file
        Damaged,    // what was whole was taken; the original kept as <file>.bad, the whole part
                    // written in its place
        Unreadable, // nothing taken: the file stays as it is and must not be replaced
    };
    Status status = Loaded;
    QString message;      // for the message box
    FileResult rewritten; // Damaged: keeping the original and writing the whole part back
};

// What a data file's reader made of the bytes.
enum class DataFileParse
{
    Whole,
    Damaged,      // the reader kept what was whole before or around the damage
    NothingUsable // damaged, and nothing in it is worth a rewrite
};

// Loading of the data files that may be damaged or unreadable (zbozi.dat, users.dat,
// restore.dat). Each file's reader only parses; reporting, keeping the original and writing back
// what was whole happen here.
class DataFile
{
public:
    // Texts for the user: %1 is the file's name; %2 is the system's reason in `unreadable` and
    // the file's full path in `nothingUsable`.
    struct Messages
    {
        QString damaged;
        QString unreadable;
        QString nothingUsable;
    };
    using Parser = std::function<DataFileParse(const QByteArray &data)>;
    using Image = std::function<QByteArray()>;

    // Reads the file and hands its bytes to `parse`. A damaged file is kept as <file>.bad by a
    // hard link, so that the original stays in place until `image` (the bytes of what was whole)
    // replaces it atomically: there is never a moment without the file.
    static DataFileLoad Load(const QString &path, const Messages &messages, const Parser &parse,
                             const Image &image);

    // Makes <file>.bad the damaged original, replacing an older one; the file stays in place.
    // `content` is the original's bytes, written as a copy where the file system has no links.
    static FileResult KeepDamaged(const QString &path, const QByteArray &content);
};
