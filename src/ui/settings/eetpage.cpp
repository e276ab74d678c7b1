/*
 * Edits the EET settings and imports the cash register's certificate. The controls are filled from
 * m_loaded, Edited turns them back into settings, and Save writes those and passes them to the
 * running desk. The two parts differ in timing: field changes wait for Save, while an import goes
 * to the data folder at once and only its announcement to the desk waits. ShowProblem rechecks the
 * state after edits and imports, but it only informs; Save does not depend on it.
 */
#include "ui/settings/eetpage.h"

#include "eet/eetcertificate.h"
#include "platform/ui/messagebox.h"
#include "ui/eet/eetdesk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <openssl/crypto.h>

namespace {

QLineEdit *lineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

// The settings are loaded in the initialiser list, before any control is made. The change signals
// are connected only after the controls are filled, because ShowProblem reads several of them and
// writes to L_Problem; the ShowCertificate call at the end makes the first check.
TEetPage::TEetPage(const QString &settingsPath, const QString &dataFolder, QWidget *parent)
    : QWidget(parent), m_settingsPath(settingsPath), m_dataFolder(dataFolder),
      m_loaded(LoadEetSettings(settingsPath))
{
    setObjectName(QStringLiteral("TS_EET"));
    CB_Zapnuto = new QCheckBox(QStringLiteral("&Evidovat tržby v EET"), this);
    CB_Zapnuto->setObjectName(QStringLiteral("CB_Zapnuto"));
    CB_Zapnuto->setChecked(m_loaded.Zapnuto);
    E_DIC = lineEdit(QStringLiteral("E_DIC"), this);
    E_DIC->setText(m_loaded.DIC);
    // The limit also applies to text already set: a longer stored value is cut here, and Save then
    // sees it as a change.
    E_DIC->setMaxLength(12);
    E_Provozovna = lineEdit(QStringLiteral("E_Provozovna"), this);
    E_Provozovna->setText(m_loaded.Provozovna);
    E_Provozovna->setMaxLength(9);
    E_Pokladna = lineEdit(QStringLiteral("E_Pokladna"), this);
    E_Pokladna->setText(m_loaded.Pokladna);
    E_Pokladna->setMaxLength(20);
    CB_Adresa = new QComboBox(this);
    CB_Adresa->setObjectName(QStringLiteral("CB_Adresa"));
    // Being editable matters for stored values too: setCurrentText then accepts an address that is
    // not in the list, which a fixed list would ignore.
    CB_Adresa->setEditable(true);
    CB_Adresa->addItems({TEetSettings::ProductionAddress, TEetSettings::TestAddress});
    CB_Adresa->setCurrentText(m_loaded.Adresa);
    CB_Adresa->setToolTip(QStringLiteral("Ostrá služba, nebo testovací (bez právních účinků)"));
    SE_Cekani = new QSpinBox(this);
    SE_Cekani->setObjectName(QStringLiteral("SE_Cekani"));
    // The range comes before the value: a new spin box ends at 99, so a larger stored value set
    // first would be cut to 99.
    SE_Cekani->setRange(TEetSettings::MinCekani, TEetSettings::MaxCekani);
    SE_Cekani->setSuffix(QStringLiteral(" s"));
    SE_Cekani->setValue(m_loaded.Cekani);
    CB_TiskPOK = new QCheckBox(QStringLiteral("&Tisknout kód POK na účtenku"), this);
    CB_TiskPOK->setObjectName(QStringLiteral("CB_TiskPOK"));
    CB_TiskPOK->setChecked(m_loaded.TiskPOK);
    E_CA = lineEdit(QStringLiteral("E_CA"), this);
    E_CA->setText(m_loaded.CA);
    E_CA->setPlaceholderText(QStringLiteral("autority systému"));
    L_Certifikat = new QLabel(this);
    L_Certifikat->setObjectName(QStringLiteral("L_Certifikat"));
    L_Certifikat->setTextFormat(Qt::PlainText);
    L_Certifikat->setWordWrap(true);
    L_Certifikat->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    B_Certifikat = new QPushButton(QStringLiteral("Načíst &certifikát…"), this);
    B_Certifikat->setObjectName(QStringLiteral("B_Certifikat"));
    connect(B_Certifikat, &QPushButton::clicked, this, &TEetPage::B_CertifikatClick);
    L_Problem = new QLabel(this);
    L_Problem->setObjectName(QStringLiteral("L_Problem"));
    L_Problem->setTextFormat(Qt::PlainText);
    L_Problem->setWordWrap(true);
    QPalette red = L_Problem->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    L_Problem->setPalette(red);

    auto *form = new QFormLayout;
    // Adds one labelled field. The buddy makes the label's accelerator move the focus to the
    // field; for the name a copy is stripped, so "Číslo &provozovny:" becomes "Číslo provozovny".
    // The label needs no parent, as the layout gives it one when it is attached to the page.
    const auto row = [form](const QString &text, QWidget *field) {
        auto *label = new QLabel(text);
        label->setBuddy(field);
        // A screen reader names the field by its label, without the accelerator mark.
        field->setAccessibleName(QString(text).remove(u'&').remove(u':'));
        form->addRow(label, field);
    };
    row(QStringLiteral("&DIČ:"), E_DIC);
    row(QStringLiteral("Číslo &provozovny:"), E_Provozovna);
    row(QStringLiteral("Označení p&okladny:"), E_Pokladna);
    row(QStringLiteral("&Adresa služby:"), CB_Adresa);
    row(QStringLiteral("Čekání na &odpověď:"), SE_Cekani);
    row(QStringLiteral("Certifikační a&utority (PEM):"), E_CA);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(CB_Zapnuto);
    layout->addLayout(form);
    layout->addWidget(CB_TiskPOK);
    layout->addWidget(L_Certifikat);
    layout->addWidget(B_Certifikat, 0, Qt::AlignLeft);
    layout->addWidget(L_Problem);
    layout->addStretch();

    for (QLineEdit *edit : {E_DIC, E_Provozovna, E_Pokladna})
        connect(edit, &QLineEdit::textChanged, this, &TEetPage::ShowProblem);
    connect(CB_Zapnuto, &QCheckBox::toggled, this, &TEetPage::ShowProblem);
    connect(CB_Adresa, &QComboBox::currentTextChanged, this, &TEetPage::ShowProblem);
    ShowCertificate();
}

// Starts from a copy of m_loaded, so a setting without a control on this page would keep its
// loaded value. Pokladna is taken exactly as typed, while the other text fields lose their outer
// spaces.
TEetSettings TEetPage::Edited() const
{
    TEetSettings settings = m_loaded;
    settings.Zapnuto = CB_Zapnuto->isChecked();
    settings.DIC = E_DIC->text().trimmed();
    settings.Provozovna = E_Provozovna->text().trimmed();
    settings.Pokladna = E_Pokladna->text();
    settings.Adresa = CB_Adresa->currentText().trimmed();
    settings.Cekani = SE_Cekani->value();
    settings.TiskPOK = CB_TiskPOK->isChecked();
    settings.CA = E_CA->text().trimmed();
    return settings;
}

// Shows at most one problem. The settings are checked only while recording is switched on; if that
// finds nothing, the certificate's name is compared with the tax number, even when recording is
// off. The comparison is exact, so a difference in letter case counts as a mismatch, and an empty
// number skips it.
void TEetPage::ShowProblem()
{
    const TEetSettings settings = Edited();
    QString problem = settings.Zapnuto ? EetSettingsProblem(settings) : QString();
    if (problem.isEmpty())
        if (const auto info = StoredEetCertificate(m_dataFolder);
            info && !settings.DIC.isEmpty() && info->cn != settings.DIC)
            problem = QStringLiteral("Certifikát je vydán pro %1, ne pro DIČ %2.")
                          .arg(info->cn, settings.DIC);
    L_Problem->setText(problem);
    L_Problem->setVisible(!problem.isEmpty());
}

void TEetPage::ShowCertificate()
{
    QString error;
    // Without a usable result the label shows the reason that the call put into error.
    const std::optional<TEetCertificateInfo> info = StoredEetCertificate(m_dataFolder, &error);
    if (!info) {
        L_Certifikat->setText(error);
    } else {
        const QString format = QStringLiteral("d.M.yyyy H:mm");
        QString text = QStringLiteral("Certifikát pokladny: %1\nVydal: %2\nPlatí od %3 do %4")
                           .arg(info->cn, info->issuer, info->notBefore.toString(format),
                                info->notAfter.toString(format));
        const QDateTime now = QDateTime::currentDateTime();
        // Expiry is tested first because a past date gives a negative count, such as -2 for two
        // days ago, which would also pass the test for expiring soon.
        if (info->notAfter < now)
            text += QStringLiteral("\nCertifikát už neplatí.");
        else if (now.daysTo(info->notAfter) <= TEetDesk::CertificateWarningDays)
            text += QStringLiteral("\nCertifikát brzy vyprší: požádejte o nový.");
        L_Certifikat->setText(text);
    }
    L_Certifikat->setAccessibleName(L_Certifikat->text());
    // The stored certificate may have changed, so the comparison with the tax number is made
    // again.
    ShowProblem();
}

// Reads the file, imports it into the data folder and refreshes the page. Each failure shows its
// message here and returns false, so callers need not report it again, and m_certificateChanged is
// set only after success.
bool TEetPage::ImportCertificate(const QString &file, const QByteArray &password)
{
    // The size limit handed to the reader is 1 << 20, that is 1,048,576 bytes.
    const ReadResult read = ReadWholeFile(file, 1 << 20);
    if (read.status != ReadStatus::Ok) {
        // Only the Failed status uses the reader's own error; other unsuccessful ones get a
        // general text naming the file.
        MessageBox::error(this, read.status == ReadStatus::Failed
                                    ? read.error
                                    : DescribeFileError(file, QStringLiteral("nelze přečíst")));
        return false;
    }
    const TEetImportResult imported = ImportEetCertificate(read.data, password, m_dataFolder);
    if (!imported.ok()) {
        MessageBox::error(this, imported.error);
        return false;
    }
    m_certificateChanged = true;
    ShowCertificate();
    return true;
}

void TEetPage::B_CertifikatClick()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Certifikát pokladny"), QString(),
        QStringLiteral("Certifikát PKCS#12 (*.p12 *.pfx);;Všechny soubory (*)"));
    if (file.isEmpty())
        return;
    bool ok = false;
    QString password =
        QInputDialog::getText(this, QStringLiteral("Heslo certifikátu"),
                              QStringLiteral("Heslo k souboru certifikátu (neukládá se):"),
                              QLineEdit::Password, QString(), &ok);
    // The flag tells a cancelled dialog from an empty password, which is passed on to the import.
    if (!ok)
        return;
    QByteArray bytes = password.toUtf8();
    // The typed text is overwritten as soon as its UTF-8 copy exists; that copy has to last until
    // the import has used it.
    password.fill(u'\0');
    ImportCertificate(file, bytes);
    // Runs whether the import succeeded or not. OPENSSL_cleanse is used because a plain fill of
    // memory that is not read again may be dropped by the optimiser.
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
}

// Writes the file only if a field differs from m_loaded. A failed write returns early and leaves
// both m_loaded and the certificate flag alone, so the next Save tries again.
void TEetPage::Save()
{
    const TEetSettings settings = Edited();
    // The comparison lists the same eight fields that Edited fills; a field added there must be
    // added here too, or a change to it alone would not be saved.
    const bool changed = settings.Zapnuto != m_loaded.Zapnuto || settings.DIC != m_loaded.DIC ||
                         settings.Provozovna != m_loaded.Provozovna ||
                         settings.Pokladna != m_loaded.Pokladna ||
                         settings.Adresa != m_loaded.Adresa || settings.Cekani != m_loaded.Cekani ||
                         settings.TiskPOK != m_loaded.TiskPOK || settings.CA != m_loaded.CA;
    if (changed) {
        if (const FileResult saved = SaveEetSettings(m_settingsPath, settings); !saved) {
            MessageBox::error(this, saved.error);
            return;
        }
        // The saved state becomes the new base, so a second Save without further edits writes
        // nothing.
        m_loaded = settings;
    }
    // A new certificate needs Reconfigure even if no field changed. Without a current desk the
    // step is skipped and the flag is still cleared.
    if (changed || m_certificateChanged)
        if (TEetDesk *desk = TEetDesk::Current())
            desk->Reconfigure(settings);
    m_certificateChanged = false;
}
