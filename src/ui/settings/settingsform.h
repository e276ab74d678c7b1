#pragma once

#include "platform/ui/validateedit.h"

#include <QDialog>
#include <QHash>

#include <array>

struct TSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class TStationsPage;

// The administrator's settings: stations, VAT, currency, the internet tariff and the café's
// contact values. No OK or Cancel: however it is closed, every field goes back into the
// settings, and the owner's window is repainted.
class TSettingsForm : public QDialog
{
    Q_OBJECT
public:
    // `sessionsRunning`: a station's session runs, which a tariff change reprices.
    TSettingsForm(QWidget *owner, TSettings &settings, bool sessionsRunning = false);

    // A new dialog, shown modally over the owner.
    static void Execute(QWidget *owner, TSettings &settings, bool sessionsRunning = false);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QLabel *label;
        QWidget *edit;
        int width; // of an edit that follows its label; 0 for one over the label's blanks
    };

    void FormCreate();
    void FormClose();
    void JVVE_WebDblClick();
    // A key in any edit; true when it was consumed.
    bool JVVEKeyPress(QKeyEvent *event);

    QWidget *addPage(const QString &name, const QString &caption);
    TValidateEdit *addRow(QWidget *page, const QString &labelName, const QString &text,
                          const QString &editName, TValidateEdit::Kind kind, int width = 0);
    QComboBox *addChoice(QWidget *page, const QString &labelName, const QString &text,
                         const QString &comboName, const QStringList &items, int width);
    void buildReceiptPage();
    // The VAT rates, the cash rounding and the seller on the receipt.
    void buildVatPage();
    QCheckBox *addCheck(QWidget *page, const QString &labelName, const QString &text,
                        const QString &checkName);
    void placeControls();
    void load(TValidateEdit *edit, double value);
    void load(TValidateEdit *edit, const QString &value);
    double number(TValidateEdit *edit, double current);
    QString text(TValidateEdit *edit, const QString &current) const;

    TSettings &m_settings;
    bool m_closed = false;
    QTabWidget *PG_Nastaveni;
    QList<QWidget *> m_pages;
    QHash<QWidget *, QList<Row>> m_rows;
    QHash<TValidateEdit *, QString> m_loaded;
    QLabel *L_FixedCost = nullptr;
    QLabel *L_TSCost = nullptr;
    // The grid is built once, at start: a new number of stations waits for the next one.
    QLabel *L_StanicNote = nullptr;
    // Running sessions are priced by the tariff as it is when they end, the time used included.
    QLabel *L_TarifNote = nullptr;
    TValidateEdit *JVVE_Stanic = nullptr;
    TStationsPage *m_stationsPage = nullptr;
    TValidateEdit *JVVE_DPH = nullptr;
    TValidateEdit *JVVE_Mena = nullptr;
    TValidateEdit *JVVE_FixedCost = nullptr;
    TValidateEdit *JVVE_TSLength = nullptr;
    TValidateEdit *JVVE_TSCost = nullptr;
    TValidateEdit *JVVE_Web = nullptr;
    TValidateEdit *JVVE_Phone = nullptr;
    QComboBox *CB_ReceiptPrint = nullptr;
    QComboBox *CB_ReceiptPrinter = nullptr;
    QComboBox *CB_ReceiptPaper = nullptr;
    std::array<TValidateEdit *, 3> JVVE_ReceiptHeader{};
    QCheckBox *ChB_PodlePolozek = nullptr;
    TValidateEdit *JVVE_Sazby = nullptr;
    TValidateEdit *JVVE_DphInternet = nullptr;
    QComboBox *CB_Zaokrouhleni = nullptr;
    QCheckBox *ChB_Neplatce = nullptr;
    TValidateEdit *JVVE_Nazev = nullptr;
    TValidateEdit *JVVE_Sidlo = nullptr;
    TValidateEdit *JVVE_ICO = nullptr;
    TValidateEdit *JVVE_DIC = nullptr;
    TValidateEdit *JVVE_Provozovna = nullptr;
};
