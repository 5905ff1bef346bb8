#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QQmlEngine;

// The QML image provider "svg": an Image whose source is "image://svg/qrc:/VESKO/images/x.svg"
// shows the resource's SVG drawn by the SVG renderer itself, at the size the Image asks
// for (sourceSize), with the same pixels as Qt's own SVG reader draws. It spares the
// window's first frame Qt's image-format plugins: the first picture an Image reads from
// a file makes Qt load every one of them (and the libraries they use).
namespace SvgImages {

// The picture of the resource named by `id` ("qrc:/..." or ":/..."), drawn at the size
// `requested` asks for: both sides as they are, one side with the other in the
// picture's proportion, none at the picture's own size. `size` gets the size drawn.
// A null image for anything that is not an SVG in the resources.
QImage render(const QString &id, QSize *size, const QSize &requested);

// Registers the provider "svg" on the engine (once per engine).
void addProvider(QQmlEngine *engine);

} // namespace SvgImages
