/*
 * Imports an EET certificate from a file named on the command line and reports the outcome on the
 * console. The file is read first, then the run moves to the data folder, and only then is the
 * password read and the import made into that folder. This order matters: the file's path is
 * relative to the folder of the call, while the import takes the working folder as its target. Any
 * failure up to the import ends with status 1 and a line on standard error.
 */
#include "app/eetcertificatemode.h"

#include "app/commandline.h"
#include "core/eet/eetsettings.h"
#include "core/settings/settings.h"
#include "eet/eetcertificate.h"
#include "platform/core/filelocations.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <openssl/crypto.h>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// 1 << 20 is 1,048,576 bytes; a larger file comes back as TooLarge and gets its own message below.
constexpr qint64 MaxCertificateBytes = 1 << 20;

// One line of standard input, without its line end; the terminal does not show it.
QByteArray readPassword()
{
    termios saved = {};
    // Piped or redirected input gets no prompt and no terminal calls, so a script can supply the
    // password; `saved` is used only when tcgetattr has filled it.
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fputs("Heslo certifikátu: ", stderr);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    // Sized once and never grown, so no reallocation leaves a stray copy of the password behind
    // for the wipe below to miss.
    QByteArray password(1024, '\0');
    qsizetype size = 0;
    // The size is tested before fgetc, so a full buffer stops the loop without taking another
    // byte. End of input ends the line just as '\n' does.
    for (int c; size < password.size() && (c = std::fgetc(stdin)) != EOF && c != '\n';)
        password[size++] = char(c);
    if (size > 0 && password[size - 1] == '\r')
        --size;
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The Enter that ended the password was not echoed, so the line break is written here.
        std::fputs("\n", stderr);
    }
    // Copied out before the buffer is wiped. OPENSSL_cleanse is used since a compiler may drop a
    // plain memset on memory that is not read again.
    QByteArray result(password.constData(), size);
    OPENSSL_cleanse(password.data(), size_t(password.size()));
    return result;
}

QString dayOf(const QDateTime &time)
{
    return QLocale(QLocale::Czech).toString(time, QStringLiteral("d.M.yyyy H:mm"));
}

} // namespace

int RunEetCertificateImport(const TCommandLine &commandLine)
{
    // Named from the folder the command was given in, before the data folder becomes the
    // working folder.
    const QString file = QFileInfo(commandLine.certificateFile).absoluteFilePath();
    const ReadResult read = ReadWholeFile(file, MaxCertificateBytes);
    if (read.status != ReadStatus::Ok) {
        std::fprintf(stderr, "velmorin: %s\n",
                     qPrintable(read.status == ReadStatus::Missing
                                    ? DescribeFileError(file, QStringLiteral("soubor neexistuje"))
                                : read.status == ReadStatus::TooLarge
                                    ? DescribeFileError(file, QStringLiteral("soubor je příliš "
                                                                             "velký"))
                                    : read.error));
        return 1;
    }
    if (const FileResult applied = ApplyFileLocationsOfRun(commandLine.dataDir); !applied) {
        std::fprintf(stderr, "velmorin: %s\n", qPrintable(applied.error));
        return 1;
    }
    const TEetImportResult imported =
        ImportEetCertificate(read.data, readPassword(), QDir::currentPath());
    if (!imported.ok()) {
        std::fprintf(stderr, "velmorin: %s\n", qPrintable(imported.error));
        return 1;
    }
    std::printf(
        "%s\n",
        qPrintable(QStringLiteral("Certifikát EET načten: %1\nVydal: %2\nPlatí od %3 "
                                  "do %4")
                       .arg(imported.info.cn, imported.info.issuer, dayOf(imported.info.notBefore),
                            dayOf(imported.info.notAfter))));
    // A certificate issued for another DIČ is only warned about: the import is already done and
    // the status stays 0. With no DIČ in the settings there is nothing to compare.
    const TEetSettings settings = LoadEetSettings(SettingsPath());
    if (!settings.DIC.isEmpty() && settings.DIC != imported.info.cn)
        std::fprintf(stderr, "velmorin: %s\n",
                     qPrintable(QStringLiteral("Pozor: certifikát je vydán pro %1, v nastavení je "
                                               "DIČ %2.")
                                    .arg(imported.info.cn, settings.DIC)));
    return 0;
}
