#pragma once

#include <QByteArray>

// gzip-format compression of device payloads and CSV exports: zlib deflate,
// level 9, gzip wrapper. An empty input gives an empty result.
QByteArray gzipCompress(const QByteArray &input);

// Inverse of gzipCompress; stops at `maxOutput` bytes of output. Returns false on
// a malformed or truncated stream or when the output would exceed the limit.
bool gzipDecompress(const QByteArray &input, QByteArray &output, qsizetype maxOutput = 64 * 1024 * 1024);
