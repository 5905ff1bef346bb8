#pragma once

#include <QByteArray>

// gzip-format compression of device payloads and CSV exports: zlib deflate,
// level 9, gzip wrapper. An empty input gives an empty result.
QByteArray gzipCompress(const QByteArray &input);

// Inverse of gzipCompress; stops at `maxOutput` bytes of output. Returns false on
// a malformed or truncated stream or when the output would exceed the limit.
bool gzipDecompress(const QByteArray &input, QByteArray &output, qsizetype maxOutput = 64 * 1024 * 1024);

// Inverse of qCompress (a 4-byte big-endian length, then a zlib stream) that never
// holds more than `maxOutput` bytes: an announced length above it is refused before
// anything is decompressed, and the stream must end at exactly the announced length.
// Returns false (and an empty output) otherwise.
bool qUncompressLimited(const QByteArray &input, QByteArray &output, qsizetype maxOutput);
