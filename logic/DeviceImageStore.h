#pragma once

// Packed settings images of the selected device and of the devices linked to it
// over CAN: two dash images (28,876 bytes) and three PDM images (40,960 bytes)
// in one 180,632-byte store, in this order. Image 0 of each kind is the device's
// own current block; the others are the linked devices Logic names.

#include <QByteArray>
#include <QByteArrayView>

class DeviceImageStore
{
public:
    enum Kind { Dash, Pdm };
    static constexpr qsizetype DashImageSize = 28876;
    static constexpr qsizetype PdmImageSize = 40960;
    static constexpr int DashImages = 2;
    static constexpr int PdmImages = 3;
    static constexpr qsizetype Size = DashImages * DashImageSize + PdmImages * PdmImageSize;

    static qsizetype imageSize(Kind kind) { return kind == Dash ? DashImageSize : PdmImageSize; }
    static int imageCount(Kind kind) { return kind == Dash ? DashImages : PdmImages; }
    // Where image `index` of `kind` starts in the store; -1 past the images.
    static qsizetype offset(Kind kind, int index);

    // Copies `image` in, cut or filled with zeros to the image size; false (nothing
    // changed) for an index past the images.
    bool setImage(Kind kind, int index, QByteArrayView image);
    // The image's bytes; empty past the images.
    QByteArrayView image(Kind kind, int index) const;
    const QByteArray &bytes() const { return store; }

private:
    QByteArray store = QByteArray(Size, '\0');
};
