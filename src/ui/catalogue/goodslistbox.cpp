#include "ui/catalogue/goodslistbox.h"

#include "ui/catalogue/goodsitemdelegate.h"

#include <QDrag>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

TGoodsListBox::TGoodsListBox(QWidget *parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

int TGoodsListBox::draggedIndex(const QMimeData *data)
{
    if (!data || !data->hasFormat(MimeType))
        return -1;
    bool ok = false;
    const int index = data->data(MimeType).toInt(&ok);
    return ok ? index : -1;
}

void TGoodsListBox::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    if (!model)
        return;
    pricesChanged();
    // A new price may need more room: the layout asks for the minimum again.
    connect(model, &QAbstractItemModel::modelReset, this, &TGoodsListBox::pricesChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TGoodsListBox::pricesChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TGoodsListBox::pricesChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &TGoodsListBox::pricesChanged);
}

void TGoodsListBox::pricesChanged()
{
    m_priceRoom = -1;
    updateGeometry();
}

QSize TGoodsListBox::minimumSizeHint() const
{
    const QSize hint = QListView::minimumSizeHint();
    const auto *delegate = qobject_cast<const GoodsItemDelegate *>(itemDelegate());
    if (!delegate || !model())
        return hint;
    if (m_priceRoom < 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        m_priceRoom = delegate->minimumWidth(option, *model());
    }
    // The vertical scroll bar may take its share of the width at any time.
    const int chrome = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return hint.expandedTo(QSize(m_priceRoom + chrome, 0));
}

int TGoodsListBox::wholeRowsWidth() const
{
    const auto *delegate = qobject_cast<const GoodsItemDelegate *>(itemDelegate());
    if (!delegate || !model())
        return 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return delegate->wholeWidth(option, *model()) + 2 * frameWidth() +
           verticalScrollBar()->sizeHint().width();
}

void TGoodsListBox::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex hit = indexAt(event->position().toPoint());
    const int goodsIndex = hit.isValid() ? hit.row() : -1;
    if (hit.isValid())
        setCurrentIndex(hit);
    else
        selectionModel()->clear();
    m_dragIndex = event->button() == Qt::LeftButton ? goodsIndex : -1;
    m_pressPos = event->position().toPoint();
    Q_EMIT pressed(goodsIndex, event->button());
}

void TGoodsListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragIndex < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint moved = event->position().toPoint() - m_pressPos;
    if (qAbs(moved.x()) < DragDistance && qAbs(moved.y()) < DragDistance)
        return;
    auto *data = new QMimeData;
    data->setData(MimeType, QByteArray::number(m_dragIndex));
    m_dragIndex = -1;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void TGoodsListBox::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragIndex = -1;
    QListView::mouseReleaseEvent(event);
}

void TGoodsListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click counts as a press too, so the index is the one under it.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

void TGoodsListBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool popup = event->key() == Qt::Key_Menu ||
                       (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    // A held key sells one unit: its repeats would sell about 25 more a second. The X server
    // repeats a key as a release and a press of the same time; Qt marks the press as a repeat only
    // when both are already queued together.
    const bool repeated =
        event->isAutoRepeat() ||
        (m_releasedAt != 0 && event->key() == m_releasedKey && event->timestamp() == m_releasedAt);
    if ((enter || popup) && repeated) {
        event->accept();
    } else if (enter && selectionModel()->hasSelection()) {
        event->accept();
        Q_EMIT doubleClicked();
    } else if (popup) {
        event->accept();
        const QModelIndex current =
            selectionModel()->hasSelection() ? currentIndex() : QModelIndex();
        Q_EMIT customContextMenuRequested(current.isValid() ? visualRect(current).center()
                                                            : QPoint(10, 10));
    } else {
        QListView::keyPressEvent(event);
    }
}

void TGoodsListBox::keyReleaseEvent(QKeyEvent *event)
{
    m_releasedKey = event->key();
    m_releasedAt = event->timestamp();
    QListView::keyReleaseEvent(event);
}

// Focus alone highlights nothing; the first arrow then goes to the first item.
void TGoodsListBox::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    if (!selectionModel()->hasSelection() && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}
