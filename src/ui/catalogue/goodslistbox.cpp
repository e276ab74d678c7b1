#include "ui/catalogue/goodslistbox.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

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

void TGoodsListBox::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex hit = indexAt(event->position().toPoint());
    const int goodsIndex = hit.isValid() ? hit.row() : -1;
    if (hit.isValid())
        setCurrentIndex(hit);
    else
        clearSelection();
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
