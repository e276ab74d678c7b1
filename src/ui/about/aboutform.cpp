/*
 * Shows a modal dialog with the version, the maker as a mail link and the memory figures, which a
 * timer renews while it is open. The constructor builds the widgets and calls FormCreate() last,
 * as that writes into the memory panel. Widgets and timer are children of the dialog, so they go
 * with the local object in Execute(). The timer and the link run their work inside Guarded, so
 * that an exception does not unwind through Qt's frames.
 */
#include "ui/about/aboutform.h"

#include "core/about/abouttexts.h"
#include "platform/core/memorystatus.h"
#include "platform/ui/exceptionreporter.h"
#include "ui/about/urllabel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString ProductName = QStringLiteral("Velmorin");

// The label is fixed to the picture's size, so the layout can neither stretch nor squeeze it.
QLabel *picture(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    const QPixmap pixmap(QStringLiteral(":/pictures/%1.png").arg(name));
    label->setPixmap(pixmap);
    label->setFixedSize(pixmap.size());
    return label;
}

QLabel *text(const QString &content, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(content, parent);
    // Plain text, so characters such as '<' appear as written.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    auto *leftPanel = new QFrame(this);
    leftPanel->setObjectName(QStringLiteral("P_Left"));
    leftPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *leftLayout = new QVBoxLayout(leftPanel);
    leftLayout->setContentsMargins(1, 1, 1, 1);
    IMG_Left = picture(QStringLiteral("about_left"), leftPanel);
    IMG_Left->setObjectName(QStringLiteral("IMG_Left"));
    // A QLabel has no signal for a mouse press, so eventFilter() watches for it.
    IMG_Left->installEventFilter(this);
    leftLayout->addWidget(IMG_Left);

    QLabel *logo = picture(QStringLiteral("about_logo"), this);
    logo->setObjectName(QStringLiteral("IMG_Logo"));
    QLabel *version = text(QStringLiteral("Verze %1").arg(VersionText()), this, true);
    version->setObjectName(QStringLiteral("L_Version"));
    QLabel *purpose = text(QStringLiteral("Pokladna internetové kavárny"), this);
    QLabel *author = text(QStringLiteral("Autor:"), this, true);

    URLL_Autor = new TURLLabel(QString::fromUtf8(VELMORIN_MAKER_NAME), this);
    URLL_Autor->setObjectName(QStringLiteral("URLL_Autor"));
    URLL_Autor->setFontColor(QColor(0x00, 0x00, 0xFF));
    URLL_Autor->setHoverColor(QColor(0x00, 0x80, 0x00));
    // Changes a copy of the label's own font, which keeps its family and size.
    QFont underlined = URLL_Autor->font();
    underlined.setUnderline(true);
    URLL_Autor->setFont(underlined);
    URLL_Autor->setToolTip(QString::fromUtf8(VELMORIN_MAKER_EMAIL));
    // With the dialog as context, the connection ends when the dialog does.
    connect(URLL_Autor, &TURLLabel::clicked, this,
            [this] { Guarded([this] { URLL_AutorClick(); }); });

    auto *right = new QVBoxLayout;
    right->setContentsMargins(8, 0, 0, 0);
    right->addWidget(logo);
    right->addSpacing(6);
    right->addWidget(version);
    right->addWidget(purpose);
    // This stretch and the equal one at the end share the spare height, which centres the author's
    // two lines in it.
    right->addStretch(1);
    right->addWidget(author);
    // The alignment keeps the label at its own width; without it the link would fill the column
    // and react to clicks beside the name.
    right->addWidget(URLL_Autor, 0, Qt::AlignLeft);
    right->addStretch(1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(leftPanel, 0, Qt::AlignTop);
    body->addLayout(right, 1);

    SB_Memory = new QStatusBar(this);
    SB_Memory->setObjectName(QStringLiteral("SB_Memory"));
    SB_Memory->setSizeGripEnabled(false);
    m_memoryPanel = new QLabel(SB_Memory);
    m_memoryPanel->setObjectName(QStringLiteral("SB_MemoryPanel"));
    m_memoryPanel->setAlignment(Qt::AlignCenter);
    // The stretch gives the panel the whole bar, so its text is centred across the dialog.
    SB_Memory->addWidget(m_memoryPanel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body);
    layout->addWidget(SB_Memory);
    // Ties the dialog's size to the layout's size hint, so the user cannot resize it and it
    // follows its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);

    FormCreate();
}

// Returns only after the dialog is closed; the form is then destroyed, and the memory timer with
// it.
void TAboutForm::Execute(QWidget *owner)
{
    TAboutForm form(owner);
    form.exec();
}

void TAboutForm::FormCreate()
{
    setWindowTitle(QStringLiteral("O aplikaci %1 - verze %2").arg(ProductName, VersionText()));
    FMemoryTimer = new QTimer(this);
    FMemoryTimer->setInterval(MemoryInterval);
    connect(FMemoryTimer, &QTimer::timeout, this,
            [this] { Guarded([this] { UpdateMemoryStatus(); }); });
    // The timer first fires after a full interval, so the panel is filled once by hand.
    UpdateMemoryStatus();
    FMemoryTimer->start();
}

void TAboutForm::UpdateMemoryStatus()
{
    const TMemoryStatus status = GetMemoryStatus();
    m_memoryPanel->setText(MemoryStatusText(status.AvailPhys, status.TotalPhys));
}

void TAboutForm::URLL_AutorClick()
{
    QDesktopServices::openUrl(MakerMailUrl(QString::fromUtf8(VELMORIN_MAKER_EMAIL)));
}

void TAboutForm::IMG_LeftMouseDown(QMouseEvent *event)
{
    // Both keys must be held: masking and comparing with the pair turns down Ctrl alone, while a
    // further key such as Alt does no harm.
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    if (event->button() == Qt::RightButton && (event->modifiers() & both) == both)
        QApplication::beep();
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only looks on: the press is still passed to the base class and the label. The type test
    // comes before the cast, which is valid for mouse events only.
    if (watched == IMG_Left && event->type() == QEvent::MouseButtonPress)
        IMG_LeftMouseDown(static_cast<QMouseEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::keyPressEvent(QKeyEvent *event)
{
    // Keys other than Escape keep QDialog's handling, such as Enter for a default button.
    if (!MyBgFormKeyPress(event))
        QDialog::keyPressEvent(event);
}

// Escape closes the dialog.
bool TAboutForm::MyBgFormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    // Closing ends exec() in Execute(). The true result keeps QDialog from handling the same key
    // again.
    close();
    return true;
}
