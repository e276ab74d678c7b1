#pragma once

#include "platform/core/fileio.h"

#include <QString>
#include <QStringList>

// A small INI store: names are matched without regard to case and blanks around names and values
// are ignored at reading; a write replaces a key's value where it stands, adds a new key after
// the last line of its section and a new section at the end; every other line is kept as it was.
// The file is Windows-1250 text with CR LF line ends.
class IniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    IniFile() = default;
    explicit IniFile(const QString &path);

    // A missing file loads as empty.
    FileResult load();
    FileResult save() const;

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // A line break in the value is written as a blank: it would end the line of the key.
    void writeString(const QString &section, const QString &key, const QString &value);

    void setText(const QByteArray &bytes);
    QByteArray toBytes() const;

private:
    struct Range
    {
        qsizetype header = -1; // line of "[section]", -1 when missing
        qsizetype end = 0;     // first line after the section
    };
    Range findSection(const QString &section) const;
    qsizetype findKey(const Range &range, const QString &key) const;

    QString m_path;
    QStringList m_lines;
};
