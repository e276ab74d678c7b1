/*
 * Edits the user accounts, writing changes to the store in memory as they are made and saving the
 * store when the dialog closes. SelectUser loads an account into the fields with the edit handlers
 * off; ApplyEdits then copies the fields back on each edit. The list is sorted, so its items carry
 * the store index of their account, and rows must not be used as store indexes. m_origin runs
 * parallel to the store, with an account's index at opening or -1 for a new one, so adding and
 * deleting must change both together.
 */
#include "ui/users/usersform.h"

#include "core/app/sbhandler.h"
#include "core/users/accounthint.h"
#include "core/users/usersevents.h"
#include "platform/core/cp1250.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/fieldcaption.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/passwordstars.h"
#include "platform/ui/validateedit.h"
#include "ui/app/banner.h"
#include "ui/app/panelwriter.h"
#include "ui/users/userslistdelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolTip>
#include <QValidator>

namespace {

const QString Caption = QStringLiteral("Správa uživatelů");
constexpr int Width = 440;
constexpr int Left = 8;
constexpr int ListWidth = 200;
// The right column starts at 8 + 200 + 12 = 220 and is 440 - 220 - 8 = 212 wide.
constexpr int RightLeft = Left + ListWidth + 12;
constexpr int RightWidth = Width - RightLeft - Left;
constexpr int Top = 48;
constexpr int ListHeight = 208;
constexpr int StatusHeight = 22;

// Windows-1250 text only, as users.dat holds it. The first keystroke in a field that shows the
// stand-in replaces all of it, so that typing after the asterisks gives just what was typed.
class PasswordValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const QChar standIn = TUsersForm::PasswordStandIn.at(0);
        if (input == TUsersForm::PasswordStandIn)
            return Acceptable;
        if (input.contains(standIn)) {
            pos -= int(input.left(pos).count(standIn));
            input.remove(standIn);
        }
        return IsCp1250Text(input) ? Acceptable : Invalid;
    }
};

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Made of a character the validator strips from other input, so ordinary typing does not produce
// it.
const QString TUsersForm::PasswordStandIn = QString(16, QChar::ObjectReplacementCharacter);

TUsersForm::TUsersForm(QWidget *owner, TUserObject &users)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_users(users)
{
    setWindowTitle(Caption);

    auto *panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setGeometry(0, 0, Width, Top - 8);
    auto *decor = new TBanner(Caption, 14, panel1);
    decor->setObjectName(QStringLiteral("Img_TopDecor"));
    decor->setGeometry(panel1->rect());

    LB_Users = new QListWidget(this);
    LB_Users->setObjectName(QStringLiteral("LB_Users"));
    LB_Users->setAccessibleName(QStringLiteral("Uživatelé"));
    LB_Users->setGeometry(Left, Top, ListWidth, ListHeight);
    LB_Users->setUniformItemSizes(true);
    LB_Users->setSelectionMode(QAbstractItemView::SingleSelection);
    m_delegate = new TUsersListDelegate(m_users, LB_Users);
    LB_Users->setItemDelegate(m_delegate);
    QPalette info = LB_Users->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    LB_Users->setPalette(info);
    // Without tracking, moves arrive only while a button is held, and the hint could not follow
    // the pointer. The filter sits on the viewport because that is the widget which gets the
    // list's mouse events.
    LB_Users->viewport()->setMouseTracking(true);
    LB_Users->viewport()->installEventFilter(this);

    int y = Top;
    ChB_Enabled = new QCheckBox(QStringLiteral("Tento účet je aktivní"), this);
    ChB_Enabled->setObjectName(QStringLiteral("ChB_Enabled"));
    ChB_Enabled->setGeometry(RightLeft, y, RightWidth, 22);
    y += 28;
    QLabel *nameCaption = boldLabel(QStringLiteral("Uživatel:"), this);
    nameCaption->setGeometry(RightLeft, y, RightWidth, 18);
    LE_UserName = new TValidateEdit(TValidateEdit::Kind::AnyText, this);
    NameByCaption(nameCaption, LE_UserName);
    LE_UserName->setObjectName(QStringLiteral("LE_UserName"));
    LE_UserName->setMaxLength(TUserRecord::MaxNameLength);
    LE_UserName->setGeometry(RightLeft, y + 18, RightWidth, 24);
    y += 48;
    QLabel *passwordCaption = boldLabel(QStringLiteral("Heslo:"), this);
    passwordCaption->setGeometry(RightLeft, y, RightWidth, 18);
    LE_Password = new QLineEdit(this);
    NameByCaption(passwordCaption, LE_Password);
    LE_Password->setObjectName(QStringLiteral("LE_Password"));
    // The store keeps the digest of the first 32 characters only.
    LE_Password->setMaxLength(TUserRecord::MaxHashLength);
    ShowPasswordAsStars(LE_Password);
    LE_Password->setValidator(new PasswordValidator(LE_Password));
    LE_Password->setGeometry(RightLeft, y + 18, RightWidth, 24);
    y += 48;
    QLabel *roleCaption = boldLabel(QStringLiteral("Oprávnění:"), this);
    roleCaption->setGeometry(RightLeft, y, RightWidth, 18);
    CB_UserRole = new QComboBox(this);
    NameByCaption(roleCaption, CB_UserRole);
    CB_UserRole->setObjectName(QStringLiteral("CB_UserRole"));
    CB_UserRole->setEditable(false);
    CB_UserRole->setGeometry(RightLeft, y + 18, RightWidth, 24);
    y += 54;
    const int buttonWidth = (RightWidth - 8) / 2;
    B_NewUser = new QPushButton(QStringLiteral("Vytvořit"), this);
    B_NewUser->setObjectName(QStringLiteral("B_NewUser"));
    B_NewUser->setGeometry(RightLeft, y, buttonWidth, 28);
    B_DeleteUser = new QPushButton(QStringLiteral("Odstranit"), this);
    B_DeleteUser->setObjectName(QStringLiteral("B_DeleteUser"));
    B_DeleteUser->setGeometry(RightLeft + buttonWidth + 8, y, buttonWidth, 28);
    // Push buttons in a dialog are auto-default, so Enter in a field would otherwise press one of
    // them.
    for (QPushButton *button : {B_NewUser, B_DeleteUser})
        button->setAutoDefault(false);

    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    statusBar->setSizeGripEnabled(false);
    // 48 + 208 + 8 + 22 = 286. The right column's buttons end at 226 + 28 = 254, just above the
    // list's lower edge at 256.
    const int height = Top + ListHeight + 8 + StatusHeight;
    statusBar->setGeometry(0, height - StatusHeight, Width, StatusHeight);
    m_statusPanel = new QLabel(statusBar);
    statusBar->addWidget(m_statusPanel, 1);
    setFixedSize(Width, height);

    setTabOrder(LB_Users, ChB_Enabled);
    setTabOrder(ChB_Enabled, LE_UserName);
    setTabOrder(LE_UserName, LE_Password);
    setTabOrder(LE_Password, CB_UserRole);
    setTabOrder(CB_UserRole, B_NewUser);
    setTabOrder(B_NewUser, B_DeleteUser);

    // Follows the current row rather than the mouse, so moving with the arrow keys loads an
    // account as well.
    connect(LB_Users, &QListWidget::currentRowChanged, this,
            [this](int row) { Guarded([&] { LB_UsersClick(row); }); });
    connect(B_NewUser, &QPushButton::clicked, this,
            [this] { Guarded([this] { B_NewUserClick(); }); });
    connect(B_DeleteUser, &QPushButton::clicked, this,
            [this] { Guarded([this] { B_DeleteUserClick(); }); });

    // Comes last, since it fills the list and the fields and writes through the status label made
    // above.
    FormCreate();
}

TUsersForm::~TUsersForm()
{
    // The status line's thread stops before the status bar it writes to goes.
    FStatusLine.reset();
}

void TUsersForm::Execute(QWidget *owner, TUserObject &users)
{
    TUsersForm form(owner, users);
    form.exec();
}

void TUsersForm::FormCreate()
{
    FStatusLine = std::make_unique<TSBHandler>(LabelPanelWriter(m_statusPanel));
    // The state at opening, kept for the event log; here each account is its own origin.
    for (int i = 0; i < m_users.Count(); ++i) {
        m_before << m_users.GetUser(i);
        m_origin.push_back(i);
    }
    FillList();
    QStringList roles;
    TUserObject::ListRoles(roles);
    CB_UserRole->addItems(roles);
    if (LB_Users->count() > 0)
        SelectUser(ItemUserIndex(0));
}

void TUsersForm::done(int result)
{
    // The flag is set before FormClose, so a second call that comes while it runs, or later, does
    // not save and log again.
    if (!m_closed) {
        m_closed = true;
        Guarded([this] { FormClose(); });
    }
    QDialog::done(result);
}

// Changes are logged only once they are saved. After a failed save the error is shown and the
// dialog closes all the same.
void TUsersForm::FormClose()
{
    const FileResult saved = m_users.Save();
    if (!saved.ok)
        MessageBox::error(this, saved.error);
    else
        LogUserChanges(m_before, usersNow(), m_origin);
    FStatusLine.reset();
}

QList<TUserRecord> TUsersForm::usersNow() const
{
    QList<TUserRecord> users;
    for (int i = 0; i < m_users.Count(); ++i)
        users << m_users.GetUser(i);
    return users;
}

void TUsersForm::FillList()
{
    // Clearing and filling may move the current row, and the signal would load accounts from a
    // half-built list. The fields are not touched here, so the caller selects an account
    // afterwards.
    const QSignalBlocker quiet(LB_Users);
    LB_Users->clear();
    for (const TUserListItem &account : m_order.Sorted(m_users, true)) {
        auto *item = new QListWidgetItem(account.Name, LB_Users);
        item->setData(TUsersListDelegate::StoreIndexRole, account.Index);
    }
}

// Turns a row into the account's store index; -1 when there is no such row.
int TUsersForm::ItemUserIndex(int row) const
{
    const QListWidgetItem *item = LB_Users->item(row);
    return item ? item->data(TUsersListDelegate::StoreIndexRole).toInt() : -1;
}

void TUsersForm::SetEditHandlers(bool on)
{
    // Old connections go first in either case, so switching on twice does not make one edit apply
    // twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_editHandlers))
        disconnect(connection);
    m_editHandlers.clear();
    if (!on)
        return;
    auto apply = [this] { Guarded([this] { ApplyEdits(); }); };
    // The check box signals user clicks only, but the other three signals also fire when the
    // program sets a value. That is why SelectUser must switch the handlers off.
    m_editHandlers << connect(ChB_Enabled, &QCheckBox::clicked, this, apply)
                   << connect(LE_UserName, &QLineEdit::textChanged, this, apply)
                   << connect(LE_Password, &QLineEdit::textChanged, this, apply)
                   << connect(CB_UserRole, &QComboBox::currentIndexChanged, this, apply);
}

// With the handlers on, setting the name would run ApplyEdits while CB_UserRole still shows the
// former account's role, and that role would be written to the new account. An index that is not
// in the list leaves the fields and FEditIndex as they were.
void TUsersForm::SelectUser(int storeIndex)
{
    SetEditHandlers(false);
    int row = -1;
    for (int i = 0; i < LB_Users->count() && row < 0; ++i) {
        if (ItemUserIndex(i) == storeIndex)
            row = i;
    }
    if (row >= 0) {
        {
            // Setting the row would otherwise come back here through LB_UsersClick.
            const QSignalBlocker quiet(LB_Users);
            LB_Users->setCurrentRow(row);
        }
        FEditIndex = storeIndex;
        FEditRecord = m_users.GetUser(storeIndex);
        ChB_Enabled->setChecked(FEditRecord.Enabled != 0);
        LE_UserName->setText(FEditRecord.UserName);
        // Never the digest itself: it holds arbitrary bytes, 0 among them.
        LE_Password->setText(PasswordStandIn);
        // Read back from the field, so that ApplyEdits compares with what the field really holds.
        FLoadedPassword = LE_Password->text();
        // A role beyond the list shows as no choice, and ApplyEdits then keeps the stored one.
        CB_UserRole->setCurrentIndex(FEditRecord.Role < CB_UserRole->count() ? FEditRecord.Role
                                                                             : -1);
    }
    SetEditHandlers(true);
}

void TUsersForm::ApplyEdits()
{
    if (FEditIndex < 0)
        return;
    // The row shows the new name at once but keeps its place; the list is sorted again when
    // FillList next runs.
    if (LE_UserName->hasFocus()) {
        if (QListWidgetItem *item = LB_Users->currentItem())
            item->setText(LE_UserName->text());
    }
    // FLoadedPassword stays the same until another selection, so once a password is typed, later
    // edits of the name or role pass it on again. An emptied field counts as a change too.
    const bool passwordChanged = LE_Password->text() != FLoadedPassword;
    FEditRecord.Enabled = ChB_Enabled->isChecked() ? 1 : 0;
    FEditRecord.UserName = LE_UserName->text().left(TUserRecord::MaxNameLength);
    if (CB_UserRole->currentIndex() >= 0)
        FEditRecord.Role = TUserRole(CB_UserRole->currentIndex());
    // The typed password goes into this copy only; FEditRecord keeps the hash it was loaded with.
    TUserRecord record = FEditRecord;
    if (passwordChanged)
        record.PasswordHash = ToCp1250(LE_Password->text().left(TUserRecord::MaxHashLength));
    m_users.UpdateUser(FEditIndex, record, passwordChanged);
    // A change in the store alone repaints nothing, and the delegate works from the store.
    LB_Users->viewport()->update();
    PostStatus(QStringLiteral("Aktualizace uživatelského účtu..."));
}

// Does nothing once FormClose has ended the status line.
void TUsersForm::PostStatus(const QString &text)
{
    if (FStatusLine)
        FStatusLine->PostStatus(text);
}

void TUsersForm::LB_UsersClick(int row)
{
    // The row is -1 when the list has no current item.
    if (row >= 0)
        SelectUser(ItemUserIndex(row));
}

void TUsersForm::B_NewUserClick()
{
    TUserRecord account;
    account.UserName = QStringLiteral("Nový uživatel");
    account.Enabled = 1;
    account.PasswordHash = QByteArray(); // the empty password, hashed by the store
    account.Role = urUser;
    account.Created = OleNow();
    account.LastLogon = 0;
    const int index = m_users.AddUser(account);
    // Marks the account as new; the entry fits because the store adds at its end.
    m_origin.push_back(-1);

    // The place is sought among the names as the rows show them now, edits included.
    QStringList names;
    for (int i = 0; i < LB_Users->count(); ++i)
        names << LB_Users->item(i)->text();
    // Made without the list as parent, which would append it at once instead of at its sorted
    // place.
    auto *item = new QListWidgetItem(account.UserName);
    item->setData(TUsersListDelegate::StoreIndexRole, index);
    {
        const QSignalBlocker quiet(LB_Users);
        LB_Users->insertItem(int(m_order.InsertPosition(names, account.UserName)), item);
    }
    SelectUser(index);
}

void TUsersForm::B_DeleteUserClick()
{
    // Deleting the last account would leave nobody who could log on.
    if (m_users.Count() < 2) {
        MessageBox::refuse(
            this, QStringLiteral(
                      "Nelze odstranit! Pro přihlášení musí existovat alespoň jeden uživatel."));
        return;
    }
    m_users.DeleteUser(FEditIndex);
    // The last account took the deleted one's place.
    m_origin[size_t(FEditIndex)] = m_origin.back();
    // With origins 0, 1, 2, 3, deleting index 1 gives 0, 3, 2. When the last account itself is
    // deleted, the copy changes nothing and the pop removes it.
    m_origin.pop_back();
    // Until SelectUser sets a new index, ApplyEdits returns early and cannot write the old fields
    // to the account that moved into this place.
    FEditIndex = -1;
    // The moved account has a new store index, so the indexes held by the old items are no longer
    // right.
    FillList();
    SelectUser(ItemUserIndex(0));
}

// Empty for a row without an account; QToolTip shows no tip for an empty text.
QString TUsersForm::ItemHint(int row) const
{
    const int user = ItemUserIndex(row);
    if (user < 0 || user >= m_users.Count())
        return {};
    return AccountHint(m_users.GetUser(user), m_users.HasNoPassword(user));
}

void TUsersForm::LB_UsersMouseMove(const QPoint &pos)
{
    const QModelIndex index = LB_Users->indexAt(pos);
    const int item = index.isValid() ? index.row() : -1;
    // Going to another row, or off the rows, takes the old hint away; moves within one row leave
    // it.
    if (item != FHintItem) {
        QToolTip::hideText();
        FHintItem = item;
    }
}

bool TUsersForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LB_Users->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            LB_UsersMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        } else if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const QModelIndex index = LB_Users->indexAt(help->pos());
            // Remembered here too, so that the next move within this row does not hide the hint
            // just shown.
            FHintItem = index.isValid() ? index.row() : -1;
            if (FHintItem < 0)
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), ItemHint(FHintItem), LB_Users->viewport(),
                                   LB_Users->visualRect(index));
            // The tool tip event ends here so that the list does not answer it as well; mouse
            // moves go on to the list.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
