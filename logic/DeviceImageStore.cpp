/*
 * Finds images by kind and index in one flat store, and copies them in or out. Each access goes
 * through offset(), whose -1 turns a bad index into a refusal.
 */
#include "DeviceImageStore.h"

#include <algorithm>
#include <cstring>

qsizetype DeviceImageStore::offset(Kind kind, int index)
{
    if (index < 0 || index >= imageCount(kind))
        return -1;
    // PDM images follow both dash images: PDM image 1 starts at 2 × 28876 + 40960 = 98712.
    const qsizetype base = kind == Dash ? 0 : DashImages * DashImageSize;
    return base + index * imageSize(kind);
}

bool DeviceImageStore::setImage(Kind kind, int index, QByteArrayView image)
{
    const qsizetype at = offset(kind, index);
    if (at < 0)
        return false;
    const qsizetype size = imageSize(kind);
    const qsizetype n = std::min(size, image.size());
    char *dst = store.data() + at;
    if (n > 0)
        std::memcpy(dst, image.data(), size_t(n));
    std::memset(dst + n, 0, size_t(size - n));
    return true;
}

QByteArrayView DeviceImageStore::image(Kind kind, int index) const
{
    const qsizetype at = offset(kind, index);
    if (at < 0)
        return {};
    return QByteArrayView(store.constData() + at, imageSize(kind));
}
