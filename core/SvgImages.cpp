/*
 * Draws SVG resources for QML Images. The provider that addProvider registers passes each
 * request's id and sizes to render. render checks the path, works out the target size from the one
 * asked for, and paints the SVG into a fresh, transparent, premultiplied image.
 */
#include "SvgImages.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSvgRenderer>

namespace {

class SvgProvider : public QQuickImageProvider
{
public:
    // Declared as an Image provider, so the engine calls requestImage for its pictures.
    SvgProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        return SvgImages::render(id, size, requestedSize);
    }
};

constexpr auto kName = "svg";

} // namespace

QImage SvgImages::render(const QString &id, QSize *size, const QSize &requested)
{
    QString path = id;
    // Strips "qrc", so "qrc:/VESKO/images/x.svg" becomes ":/VESKO/images/x.svg"; any path that
    // does not then start with ":/" is refused.
    if (path.startsWith(QLatin1String("qrc:/")))
        path.remove(0, 3);
    if (!path.startsWith(QLatin1String(":/")) || !path.endsWith(QLatin1String(".svg")) || !QFile::exists(path))
        return {};
    QSvgRenderer renderer(path);
    const QSize own = renderer.defaultSize();
    if (!renderer.isValid() || own.isEmpty())
        return {};
    // As Qt's reader scales a vector picture for an Image: the sides asked for, or
    // one side and the other in proportion.
    QSize target = own;
    if (requested.width() > 0 && requested.height() > 0) {
        target = requested;
    } else if (requested.width() > 0 || requested.height() > 0) {
        // Example: a 24x24 picture asked for width 48 and no height gives ratio 2, and so a 48x48
        // target.
        const double ratio = requested.width() > 0 ? double(requested.width()) / own.width()
                                                   : double(requested.height()) / own.height();
        target = QSize(qRound(own.width() * ratio), qRound(own.height() * ratio));
    }
    // No larger than the reader would make one (its limit is in megabytes).
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // A limit of 0 or below turns the check off. Each pixel takes 4 bytes, so 1024x1024 needs 4
    // MB.
    if (target.isEmpty() || (limit > 0 && qint64(target.width()) * target.height() * 4 > limit))
        return {};
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    painter.end();
    // `size` is written only when a picture is returned; every refusal above leaves it untouched.
    if (size)
        *size = target;
    return image;
}

void SvgImages::addProvider(QQmlEngine *engine)
{
    // A null engine, or one that already has an "svg" provider, is left as it is. addImageProvider
    // gives the engine ownership of the new provider.
    if (engine && !engine->imageProvider(QLatin1String(kName)))
        engine->addImageProvider(QLatin1String(kName), new SvgProvider);
}
