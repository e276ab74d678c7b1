#pragma once

#include <QListView>
#include <QPoint>

// The goods list: reports every mouse press with the goods index under the pointer (-1 below the
// last item) and drags the pressed item once the pointer has moved 5 pixels. From the keyboard,
// Enter counts as a double-click on the highlighted item and the Menu key or Shift+F10 asks for
// the popup at it; their auto-repeats are ignored, the arrows' move on.
class TGoodsListBox : public QListView
{
    Q_OBJECT

public:
    static constexpr int DragDistance = 5;
    static inline const QString MimeType = QStringLiteral("application/x-velmorin-goods-index");

    explicit TGoodsListBox(QWidget *parent = nullptr);

    // The goods index a drag carries, or -1 when the data is not ours.
    static int draggedIndex(const class QMimeData *data);

    void setModel(QAbstractItemModel *model) override;
    // Never narrower than the widest price of the list: a price is never cut.
    QSize minimumSizeHint() const override;
    // The width that shows every row whole, the frame and a scroll bar included.
    int wholeRowsWidth() const;
    // The widest price's room is measured again only after the prices or the currency changed.
    void pricesChanged();

Q_SIGNALS:
    void pressed(int goodsIndex, Qt::MouseButton button);
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_dragIndex = -1;
    mutable int m_priceRoom = -1;
    QPoint m_pressPos;
    // The key and server time of the last release, to know a repeat that Qt took for a press.
    int m_releasedKey = 0;
    ulong m_releasedAt = 0;
};
