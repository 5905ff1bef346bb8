#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

// The splash screen's picture, read from its PNG row by row straight into the
// layout the splash screen's pixmap keeps, so that nothing is converted or copied
// before it shows and no image-format plugin is looked for: the splash screen
// shows sooner than with Qt's reader. Only the layouts a splash picture has are
// decoded here (8-bit RGBA or RGB, not interlaced); read() leaves any other to Qt's
// PNG reader.
namespace SplashPicture {

// The picture as Qt's PNG reader gives it once made a pixmap: pictures with
// see-through pixels as premultiplied ARGB32, the others as RGB32. Null for
// another layout or a damaged file.
QImage decodePng(QByteArrayView png);

// The picture of a PNG file or resource (":/..."): decoded as above, or read by
// Qt's PNG reader when decodePng() gives none; null when neither can read it.
QImage read(const QString &path);

} // namespace SplashPicture
