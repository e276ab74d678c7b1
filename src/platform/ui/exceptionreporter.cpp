/*
 * Records where exceptions are thrown and turns the one being handled into a report for the user.
 * The replaced __cxa_throw stores a back-trace and type for the thread, then passes control to the
 * runtime. Inside a catch block, reportCurrent has currentReport combine that record with the
 * message, system data and loaded modules. It logs the result and gives it to the responder if one
 * is set, otherwise to a modal dialog.
 */
#include "platform/ui/exceptionreporter.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QSysInfo>
#include <QVBoxLayout>

#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <map>
#include <memory>
#include <sys/utsname.h>
#include <typeinfo>
#include <unistd.h>

namespace {

constexpr int MaxFrames = 64;

// Where the last exception of this thread was thrown; a back-trace taken in the catch block
// would only show the catch block.
struct ThrowSite
{
    void *frames[MaxFrames];
    int count = 0;
    const std::type_info *type = nullptr;
};
// Per thread, so a throw elsewhere does not overwrite it; the next throw on the same thread does.
thread_local ThrowSite lastThrow;

using CxaThrow = void (*)(void *, std::type_info *, void (*)(void *));

} // namespace

// Every throw passes here: note the back-trace, then throw as the runtime would.
namespace __cxxabiv1 {
// This definition is found ahead of the C++ runtime's, so the throw expressions that resolve to it
// arrive here. A bare "throw;" uses __cxa_rethrow instead and leaves the record alone.
extern "C" void __cxa_throw(void *object, std::type_info *type, void (*destroy)(void *))
{
    lastThrow.count = backtrace(lastThrow.frames, MaxFrames);
    lastThrow.type = type;
    // RTLD_NEXT finds the next definition after this one, the runtime's own; the lookup is done
    // once.
    static const auto runtimeThrow = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    // Callers expect no return from a throw, so without the runtime's function the process has to
    // end.
    if (!runtimeThrow)
        std::abort();
    runtimeThrow(object, type, destroy);
    __builtin_unreachable();
}
} // namespace __cxxabiv1

namespace {

ExceptionReporter::Responder &responder()
{
    // Empty until setResponder is called, which makes reportCurrent show the dialog.
    static ExceptionReporter::Responder instance;
    return instance;
}

QString demangled(const char *name)
{
    int status = 0;
    // The demangler allocates with malloc, hence free. A name it cannot read is shown as it is.
    std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return QString::fromLocal8Bit(status == 0 && text ? text.get() : name);
}

QString address(const void *pointer)
{
    return QStringLiteral("0x%1").arg(quintptr(pointer), 0, 16);
}

// "module(symbol+0x1f) [0x…]" from backtrace_symbols, with the symbol demangled.
QString frameText(const char *symbol)
{
    // For example "/bin/app(_Z3foov+0x1f) [0x4011]" becomes "[0x4011] foo()+0x1f  (/bin/app)". A
    // line without the parentheses is returned unchanged.
    const QString line = QString::fromLocal8Bit(symbol);
    const qsizetype open = line.indexOf(u'(');
    const qsizetype plus = line.indexOf(u'+', open);
    const qsizetype close = line.indexOf(u')', open);
    if (open < 0 || close < 0)
        return line;
    const QString module = line.left(open);
    // Without a '+' inside the parentheses the name runs up to the closing one and the offset is
    // empty.
    const qsizetype nameEnd = plus >= 0 && plus < close ? plus : close;
    const QString name = line.mid(open + 1, nameEnd - open - 1);
    const QString offset = line.mid(nameEnd, close - nameEnd);
    const QString where = line.mid(close + 1).trimmed();
    const QString function =
        name.isEmpty() ? QStringLiteral("??") : demangled(name.toLocal8Bit().constData());
    return where + u' ' + function + offset + QStringLiteral("  (") + module + u')';
}

QString stackText(void *const *frames, int count)
{
    QString text;
    // The pointers and their strings are one malloc block, so a single free releases them. If it
    // is null, the frames are listed as bare addresses.
    std::unique_ptr<char *, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                          &std::free);
    for (int i = 0; i < count; ++i) {
        const QString frame = symbols ? frameText(symbols.get()[i]) : address(frames[i]);
        text += QStringLiteral("  #%1 %2\n").arg(i, 2).arg(frame);
    }
    return text;
}

QString systemText()
{
    QString text;
    struct utsname name = {};
    if (uname(&name) == 0) {
        text += QStringLiteral("  %1 %2 %3 %4, host %5\n")
                    .arg(QString::fromLocal8Bit(name.sysname), QString::fromLocal8Bit(name.release),
                         QString::fromLocal8Bit(name.version), QString::fromLocal8Bit(name.machine),
                         QString::fromLocal8Bit(name.nodename));
    }
    text += QStringLiteral("  %1\n").arg(QSysInfo::prettyProductName());
    text += QStringLiteral("  Qt %1\n").arg(QString::fromLatin1(qVersion()));
    text += QStringLiteral("  Process %1: %2\n")
                .arg(QCoreApplication::applicationPid())
                .arg(QCoreApplication::applicationFilePath());
    text += QStringLiteral("  Time: %1\n")
                .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    return text;
}

// Every mapped file of /proc/self/maps once, at its lowest address.
QString modulesText()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QStringLiteral("  (unavailable)\n");
    std::map<QString, quint64> modules;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // Only mappings backed by a path have " /"; anonymous ones and entries such as [heap] are
        // skipped.
        const qsizetype path = line.indexOf(" /");
        if (path < 0)
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(path + 1).trimmed());
        const quint64 start = line.left(line.indexOf('-')).toULongLong(nullptr, 16);
        auto [it, added] = modules.emplace(file, start);
        if (!added && start < it->second)
            it->second = start;
    }
    // The first map is ordered by file name; this one reorders the modules by start address for
    // the listing.
    std::multimap<quint64, QString> byAddress;
    for (const auto &[file, start] : modules)
        byAddress.emplace(start, file);
    QString text;
    for (const auto &[start, file] : byAddress)
        text += QStringLiteral("  %1 %2\n").arg(start, 12, 16, QLatin1Char('0')).arg(file);
    return text;
}

} // namespace

// Call it only while an exception is being handled: the bare throw below ends the process through
// std::terminate when there is none.
ExceptionReport ExceptionReporter::currentReport()
{
    ExceptionReport report;
    const std::type_info *type = abi::__cxa_current_exception_type();
    report.typeName = type ? demangled(type->name()) : QStringLiteral("(none)");
    try {
        // Rethrowing is the way to reach the exception object here, and it leaves lastThrow as the
        // original throw set it.
        throw;
    } catch (const std::exception &e) {
        report.message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        report.message = QStringLiteral("Exception of type %1.").arg(report.typeName);
    }

    // The throw's own back-trace, without the frame of the hook; where the exception did not
    // come through the hook, the catch site's.
    QString stack;
    QString raisedAt;
    // Another exception may have been thrown and caught on this thread since, so the record is
    // used only if its type matches. Frame 0 is the hook itself, so at least two frames are
    // needed.
    if (type && lastThrow.type == type && lastThrow.count > 1) {
        raisedAt = address(lastThrow.frames[1]);
        stack = QStringLiteral("Stack list (where it was thrown):\n") +
                stackText(lastThrow.frames + 1, lastThrow.count - 1);
    } else {
        void *frames[MaxFrames];
        const int count = backtrace(frames, MaxFrames);
        raisedAt = QStringLiteral("unknown");
        stack = QStringLiteral("Stack list (where it was caught):\n") + stackText(frames, count);
    }

    report.details =
        QStringLiteral("Exception class: %1\nException message: %2\n"
                       "Exception address: %3\n\n%4\nSystem:\n%5\nModules:\n%6")
            .arg(report.typeName, report.message, raisedAt, stack, systemText(), modulesText());
    return report;
}

void ExceptionReporter::setResponder(Responder value)
{
    responder() = std::move(value);
}

void ExceptionReporter::reportCurrent(QWidget *parent)
{
    // Counts nested reports: depths 0, 1 and 2 are shown, a fourth one inside them is only logged.
    static int depth = 0;
    const ExceptionReport report = currentReport();
    qCritical("Unhandled exception %s: %s", qPrintable(report.typeName),
              qPrintable(report.message));
    // An error inside the reporting itself must not open dialogs without end.
    if (depth > 2)
        return;
    ++depth;
    // Nothing may escape from here, or the depth would not be counted down again.
    try {
        if (responder())
            responder()(report);
        else
            showDialog(report, parent ? parent : QApplication::activeWindow());
    } catch (...) {
    }
    --depth;
}

void ExceptionReporter::showDialog(const ExceptionReport &report, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(
        QStringLiteral("%1 - application error").arg(QGuiApplication::applicationDisplayName()));

    auto *icon = new QLabel(&dialog);
    const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size));
    auto *message = new QLabel(report.message, &dialog);
    message->setObjectName(QStringLiteral("message"));
    // Plain text keeps a message with '<' or '&' from being read as markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setMinimumWidth(360);

    auto *details = new QPlainTextEdit(report.details, &dialog);
    details->setObjectName(QStringLiteral("details"));
    details->setReadOnly(true);
    details->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    details->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Without the focus Ctrl+C always reaches the dialog, which copies the whole report.
    details->setFocusPolicy(Qt::NoFocus);
    details->setMinimumSize(560, 280);
    details->hide();

    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    // The action role leaves the dialog open, so the button can toggle the details.
    QPushButton *more =
        buttons->addButton(QStringLiteral("&Details"), QDialogButtonBox::ActionRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(more, &QPushButton::clicked, &dialog, [&dialog, details] {
        details->setVisible(!details->isVisible());
        dialog.adjustSize();
    });
    auto *copy = new QShortcut(QKeySequence::Copy, &dialog);
    // Capturing the report by reference holds because exec() below returns before the caller's
    // report goes away.
    QObject::connect(copy, &QShortcut::activated, &dialog,
                     [&report] { QGuiApplication::clipboard()->setText(report.details); });

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(message, 1);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(top);
    layout->addWidget(details, 1);
    layout->addWidget(buttons);
    // Keeps the dialog at its layout's size hint, so it grows and shrinks as the details are shown
    // or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog.exec();
}
