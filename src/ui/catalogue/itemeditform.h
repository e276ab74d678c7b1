#pragma once

#include "core/catalogue/goodscatalogue.h"

#include <QDialog>

struct TSettings;
class QComboBox;
class QLabel;
class QPushButton;
class TValidateEdit;

// The one-line dialog that adds a goods entry to the catalogue or changes one. Shown modally;
// Accepted means the catalogue was changed.
class TItemEditForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr double MaxPrice = GoodsCatalogue::MaxPrice;

    // index: the goods index to change, -1 for a new entry.
    TItemEditForm(QWidget *owner, int index, GoodsCatalogue &catalogue, const TSettings &settings);

    // Whether an entry of the catalogue is named exactly so (case-sensitive).
    bool NameExists(const QString &name) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BB_SaveClick();
    void refuse(const QString &text);
    void placeControls();

    const int FIndex;
    GoodsCatalogue &m_catalogue;
    QLabel *L_1;
    TValidateEdit *E_NazevZbozi;
    TValidateEdit *JVVE_Cost;
    QPushButton *BB_Save;
    // "Sazba DPH", with rates per goods item only.
    QLabel *L_Sazba = nullptr;
    QComboBox *CB_Sazba = nullptr;
};
