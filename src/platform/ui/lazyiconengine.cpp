/*
 * Every override but key() and clone() goes through icon(), which runs the maker at the first call
 * and keeps its result in the Source that all clones share.
 */
#include "platform/ui/lazyiconengine.h"

#include <QPainter>

LazyIconEngine::LazyIconEngine(std::function<QIcon()> make)
    : m_source(std::make_shared<Source>(Source{std::move(make), std::nullopt}))
{}

QIcon &LazyIconEngine::icon()
{
    // A null icon from the maker also fills the optional, so the maker is not run again for it.
    if (!m_source->icon)
        m_source->icon = m_source->make();
    return *m_source->icon;
}

void LazyIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                           QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap LazyIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

QPixmap LazyIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                                     qreal scale)
{
    return icon().pixmap(size, scale, mode, state);
}

QSize LazyIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> LazyIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

QString LazyIconEngine::iconName()
{
    return icon().name();
}

bool LazyIconEngine::isNull()
{
    // Only the made icon can tell whether it is null, so this question too runs the maker.
    return icon().isNull();
}

QString LazyIconEngine::key() const
{
    return QStringLiteral("LazyIconEngine");
}

QIconEngine *LazyIconEngine::clone() const
{
    // Copies the shared pointer, not the icon: whichever copy is drawn first makes it for the
    // others.
    return new LazyIconEngine(*this);
}
