/*
 * Reads a program's arguments and writes its help or refusal in Czech. Options go both to the
 * parser, which recognises them, and to a list, from which the help is laid out; they must be
 * added before `Parse`. `Parse` either lets the program go on or returns an exit status, with each
 * refusal passing through `RefuseCommandLine`.
 */
#include "platform/core/programcommandline.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype HelpWidth = 79;

// Joins all names and the value's name, as in "-o, --out <path>"; a name of one letter gets one
// dash.
QString optionNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? u'-' + name : QStringLiteral("--") + name);
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <%1>").arg(option.valueName());
    return text;
}

// The words of `text` in lines of at most `width` characters (a longer word keeps its line).
QStringList wrapped(const QString &text, qsizetype width)
{
    // Starts with one empty line, so `last()` is always valid and an empty text still gives one
    // line.
    QStringList lines{QString()};
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word. An empty line takes a word of any length, so no
        // empty line is left before a long one.
        if (!lines.last().isEmpty() && lines.last().size() + 1 + word.size() > width)
            lines << QString();
        if (!lines.last().isEmpty())
            lines.last() += u' ';
        lines.last() += word;
    }
    return lines;
}

QString shownName(const QString &name)
{
    return name.size() == 1 ? u'-' + name : QStringLiteral("--") + name;
}

} // namespace

// The program's name stays first, as `QCommandLineParser::parse` expects and skips it.
QStringList ArgumentsOf(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString CommandLineHelp(const QString &program, const QString &description,
                        const QList<QCommandLineOption> &options)
{
    qsizetype nameWidth = 0;
    for (const QCommandLineOption &option : options)
        nameWidth = std::max(nameWidth, optionNames(option).size());
    // One very long option must not push all the descriptions to the right; names over 30
    // characters get their description on the next line.
    nameWidth = std::min<qsizetype>(nameWidth, 30);
    QString text = QStringLiteral("Použití: %1 [volby]\n%2\n\nVolby:\n").arg(program, description);
    // Two blanks before the names and two after: names up to 10 wide give an indent of 14 and
    // leave 65 for the description.
    const QString indent(2 + nameWidth + 2, u' ');
    for (const QCommandLineOption &option : options) {
        const QString names = optionNames(option);
        const QStringList lines =
            wrapped(option.description(), std::max<qsizetype>(HelpWidth - indent.size(), 20));
        text += QStringLiteral("  ") + names;
        if (names.size() > nameWidth)
            text += u'\n' + indent;
        else
            text += QString(nameWidth - names.size() + 2, u' ');
        text += lines.join(u'\n' + indent) + u'\n';
    }
    return text;
}

QString CommandLineError(const QCommandLineParser &parser)
{
    // Unknown options are told first, and all at once; the other errors are recognised by Qt's
    // message.
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.size() == 1)
        return QStringLiteral("Neznámá volba %1.").arg(shownName(unknown.first()));
    if (!unknown.isEmpty()) {
        QStringList shown;
        for (const QString &name : unknown)
            shown << shownName(name);
        return QStringLiteral("Neznámé volby %1.").arg(shown.join(QStringLiteral(", ")));
    }
    // Qt names the option as it was typed, between apostrophes.
    const QString error = parser.errorText();
    // The greedy match runs to the last apostrophe, so an apostrophe inside the quoted part is
    // kept.
    const QRegularExpressionMatch quoted =
        QRegularExpression(QStringLiteral("'(.*)'")).match(error);
    if (quoted.hasMatch() && error.startsWith(QStringLiteral("Missing value")))
        return QStringLiteral("Volba %1 potřebuje hodnotu.").arg(quoted.captured(1));
    if (quoted.hasMatch() && error.startsWith(QStringLiteral("Unexpected value")))
        return QStringLiteral("Volba %1 nemá hodnotu.").arg(quoted.captured(1));
    // A message of any other form is passed on as Qt wrote it.
    return error;
}

int RefuseCommandLine(const QString &program, const QString &text)
{
    const QByteArray bytes =
        QStringLiteral("%1: %2\nNápovědu vypíše „%1 --help“.\n").arg(program, text).toLocal8Bit();
    // Written by length and not as a format, so a "%" in an argument stays plain text.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    return 2;
}

TProgramCommandLine::TProgramCommandLine(const QString &program, const QString &description)
    : m_program(program), m_description(description),
      m_help({QStringLiteral("h"), QStringLiteral("help")},
             QStringLiteral("Vypíše tuto nápovědu a skončí."))
{
    // The list and the parser must get the same options, or the help would not match what is
    // accepted. The help option comes first in both.
    m_options << m_help;
    m_parser.addOption(m_help);
}

void TProgramCommandLine::AddOptions(const QList<QCommandLineOption> &options)
{
    m_options << options;
    m_parser.addOptions(options);
}

std::optional<int> TProgramCommandLine::Parse(int argc, const char *const *argv)
{
    // Errors are checked before the help, so "--help" beside an unknown option is refused with 2.
    // Unlike `process()`, `parse()` never ends the program itself.
    if (!m_parser.parse(ArgumentsOf(argc, argv)))
        return Refuse(CommandLineError(m_parser));
    if (!m_parser.positionalArguments().isEmpty())
        return Refuse(
            QStringLiteral("Nečekaný argument %1.").arg(m_parser.positionalArguments().first()));
    if (m_parser.isSet(m_help)) {
        const QByteArray help = CommandLineHelp(m_program, m_description, m_options).toLocal8Bit();
        std::fwrite(help.constData(), 1, size_t(help.size()), stdout);
        return 0;
    }
    // No value: the caller goes on and reads its options.
    return std::nullopt;
}
