/*
 * Keeps an INI file as a list of text lines and edits single lines in it, so comments, blank lines
 * and order survive a load and save. Reading and writing a value both go through findSection and
 * then findKey, which give line numbers that hold only until the list changes. Changes stay in
 * memory until save() replaces the file.
 */
#include "platform/core/inifile.h"

#include "platform/core/cp1250.h"

namespace {

bool isSectionHeader(const QString &line)
{
    return line.trimmed().startsWith(u'[');
}

// "[ Print ] x" gives "Print"; without a closing bracket the rest of the line is the name.
QString sectionName(const QString &line)
{
    QString name = line.trimmed().mid(1);
    const qsizetype close = name.indexOf(u']');
    if (close >= 0)
        name.truncate(close);
    return name.trimmed();
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path) {}

FileResult IniFile::load()
{
    ReadResult read = ReadWholeFile(m_path);
    // Missing passes on with empty data and so clears the lines; a failed read leaves the earlier
    // ones in place.
    if (read.status == ReadStatus::Failed)
        return FileResult::failure(read.error);
    setText(read.data);
    return FileResult::success();
}

FileResult IniFile::save() const
{
    return WriteFileAtomically(m_path, toBytes());
}

void IniFile::setText(const QByteArray &bytes)
{
    m_lines.clear();
    // Splitting an empty text would give one empty line, which save() would then write out.
    if (bytes.isEmpty())
        return;
    QString text = FromCp1250(bytes);
    // Pairs go first: replacing the lone CR before them would turn each CR LF into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    m_lines = text.split(u'\n');
}

QByteArray IniFile::toBytes() const
{
    QByteArray out;
    for (const QString &line : m_lines) {
        out += ToCp1250(line);
        out += "\r\n";
    }
    return out;
}

IniFile::Range IniFile::findSection(const QString &section) const
{
    Range range;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!isSectionHeader(m_lines.at(i)))
            continue;
        // Any header ends the section found, even one of the same name, so a repeated section is
        // neither read nor changed.
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sectionName(m_lines.at(i)).compare(section, Qt::CaseInsensitive) == 0)
            range.header = i;
    }
    range.end = m_lines.size();
    return range;
}

// Needs a range whose header was found. The first matching key wins, and ";key=1" does not match
// "key" because the semicolon belongs to its name.
qsizetype IniFile::findKey(const Range &range, const QString &key) const
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Range range = findSection(section);
    if (range.header < 0)
        return def;
    const qsizetype line = findKey(range, key);
    if (line < 0)
        return def;
    const QString &text = m_lines.at(line);
    // Only the first "=" divides: "a=b=c" gives "b=c".
    return text.mid(text.indexOf(u'=') + 1).trimmed().left(MaxValueLength);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QString oneLine = value;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    oneLine.replace(u'\r', u' ');
    oneLine.replace(u'\n', u' ');
    const QString entry = key + u'=' + oneLine;
    const Range range = findSection(section);
    if (range.header < 0) {
        m_lines << u'[' + section + u']' << entry;
        return;
    }
    const qsizetype line = findKey(range, key);
    if (line >= 0) {
        m_lines[line] = entry;
        return;
    }
    qsizetype insertAt = range.end;
    while (insertAt > range.header + 1 && m_lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, entry);
}
