/*
 * Backs the QML singleton that tests use to drive one device emulator and one loopback HTTP
 * server, and to make fixture files and blocks. start() and stop() own the emulator; control,
 * frames and port act on it only while it exists and are empty or no-ops otherwise. Files go into
 * the helper's own temporary folder, and block bytes handed to QML are deep copies, so JavaScript
 * writes cannot reach program state.
 */
#include "QmlLinkHelper.h"

#include "Endpoints.h"
#include "PdmSettings.h"
#include "PdmStorage.h"
#include "TestSupport.h"
#include "TrackGenerator.h"
#include "Vesko.h"
#include "VlogBuilder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <zlib.h>

namespace {

// gzip stream to its content, read with zlib itself rather than the program's
// own helper; the bytes unchanged when they are not gzip.
QByteArray gunzipped(const QByteArray &in)
{
    // Eighteen bytes is the smallest gzip stream (ten-byte header, eight-byte trailer) and 1f 8b
    // is its magic; anything shorter or without it passes through.
    if (in.size() < 18 || uchar(in[0]) != 0x1f || uchar(in[1]) != 0x8b)
        return in;
    z_stream s{};
    // Adding 16 to the window bits makes zlib expect a gzip wrapper rather than a zlib one.
    if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK)
        return in;
    QByteArray out;
    char buf[65536];
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    int rc = Z_OK;
    // Output is drained 64 KiB at a time; the loop stops on the stream's end, on an error or on
    // input that runs out early, and only a complete stream replaces the input.
    while (rc == Z_OK) {
        s.next_out = reinterpret_cast<Bytef *>(buf);
        s.avail_out = sizeof buf;
        rc = inflate(&s, Z_NO_FLUSH);
        out.append(buf, qsizetype(sizeof buf - s.avail_out));
    }
    inflateEnd(&s);
    return rc == Z_STREAM_END ? out : in;
}

} // namespace

QmlLinkHelper::QmlLinkHelper(QObject *parent) : QObject(parent) {}

QmlLinkHelper::~QmlLinkHelper()
{
    stop();
}

int QmlLinkHelper::port() const
{
    return emu ? emu->port : 0;
}

bool QmlLinkHelper::start(const QStringList &args)
{
    // Stopping first means a second start never leaves two emulators running.
    stop();
    emu = std::make_unique<LinkTest::Emulator>();
    savedBlockPath = emu->dir.filePath(QStringLiteral("saved.bin"));
    const bool ok = emu->start(QStringList{QStringLiteral("--save-block"), savedBlockPath} + args);
    if (ok) {
        // Set before Endpoints::reload, so the reloaded endpoints point the kernel at this
        // emulator's port.
        qputenv("VESKO_DEVICE_HOST", "127.0.0.1");
        qputenv("VESKO_DEVICE_PORT", QByteArray::number(emu->port));
        Endpoints::reload();
    }
    emit portChanged();
    return ok;
}

void QmlLinkHelper::stop()
{
    if (!emu)
        return;
    emu.reset();
    emit portChanged();
}

void QmlLinkHelper::control(const QString &line)
{
    if (emu)
        emu->control(line.toUtf8());
}

QVariantList QmlLinkHelper::frames(int action, int type) const
{
    QVariantList out;
    if (!emu)
        return out;
    // A negative filter matches everything; e.g. frames(2) keeps every frame with action 2
    // whatever its type.
    for (const LinkTest::Frame &f : emu->frames()) {
        if ((action >= 0 && f.action != action) || (type >= 0 && f.type != type))
            continue;
        const QByteArray payload = gunzipped(f.payload);
        // parameter and ms go out as doubles, so QML gets plain numbers; size counts the gunzipped
        // bytes, not what travelled.
        out << QVariantMap{{QStringLiteral("action"), f.action},
                           {QStringLiteral("type"), f.type},
                           {QStringLiteral("parameter"), double(f.parameter)},
                           {QStringLiteral("extra"), f.extra},
                           {QStringLiteral("ms"), double(f.ms)},
                           {QStringLiteral("size"), int(payload.size())},
                           {QStringLiteral("digest"), QString::fromLatin1(f.header.mid(16, 64).toHex())},
                           {QStringLiteral("payload"), payload}};
    }
    return out;
}

QString QmlLinkHelper::sha512Hex(const QString &text) const
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha512).toHex());
}

QByteArray QmlLinkHelper::savedBlock() const
{
    QFile f(savedBlockPath);
    QByteArray block = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    // A null array reaches JavaScript as a buffer without data that throws when read:
    // before the emulator has stored anything, tests get an empty buffer instead.
    if (block.isNull())
        block = QByteArray(0, '\0');
    return block;
}

QString QmlLinkHelper::writeBlock(const QByteArray &block)
{
    // The counter is shared by all helper instances and never resets, so each call gets a new name
    // (block1.bin, block2.bin, ...) and never overwrites an earlier file.
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("block%1.bin").arg(++n));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(block) != block.size())
        return {};
    return path;
}

QString QmlLinkHelper::writeLapLog(const QString &name, const QVariantMap &options)
{
    using namespace TrackGenerator;
    const Circuit c;
    // One entry per complete lap; a "laps" option replaces the defaults entirely, and an empty
    // list gives no complete lap.
    QList<double> speeds = {25, 28, 26};
    if (options.contains(QStringLiteral("laps"))) {
        speeds.clear();
        for (const QVariant &v : options.value(QStringLiteral("laps")).toList())
            speeds.append(v.toDouble());
    }
    // Each stretch is a multiple of a quarter circuit: a complete lap is q at line speed, 2q at
    // its own speed and q again, exactly one perimeter, so every lap starts and ends at the line.
    const double q = c.perimeter() / 4;
    const double line = 30;
    Plan plan(-q);
    plan.drive(q, line); // lead-in to the line
    // A cut lap also covers 4q, but the gap splits it in the middle. With cut 1 and the default
    // speeds the plan is q + 4q + 12q + q = 18q, four and a half perimeters.
    for (int i = options.value(QStringLiteral("cut")).toInt(); i > 0; --i)
        plan.drive(2 * q, line).gap(61).drive(2 * q, line);
    for (qsizetype i = 0; i < speeds.size(); ++i)
        plan.drive(q, line).drive(2 * q, speeds.at(i)).drive(q, line);
    plan.drive(q, line);
    const Track track = generate(c, plan);
    const QByteArray gps = track.atLogRate(10);

    VlogBuilder::Log log;
    log.rate = 10;
    // Each GPS record at this rate takes 80 bytes, so the sample count is the GPS byte count over
    // 80.
    log.samples = uint32_t(gps.size() / 80);
    if (options.value(QStringLiteral("line"), true).toBool()) {
        log.startLat = float(c.lat);
        log.startLon = float(c.lon);
        log.startCourse = float(c.course);
    }
    // The sensor channel is always there, so a log with "gps" false still has its samples.
    log.channels = {{1, VlogBuilder::sensorTrace(log.samples, 1), {}, 0, {}}};
    if (options.value(QStringLiteral("gps"), true).toBool())
        log.channels.append({202, gps, {}, 0, {}});
    const QByteArray bytes = options.value(QStringLiteral("junk")).toBool() ? QByteArray("not a log")
                                                                             : VlogBuilder::file(log);
    return writeFile(name, bytes);
}

QString QmlLinkHelper::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

QVariantMap QmlLinkHelper::lapCircuit() const
{
    const TrackGenerator::Circuit c;
    return {{QStringLiteral("lat"), float(c.lat)}, {QStringLiteral("lon"), float(c.lon)},
            {QStringLiteral("course"), float(c.course)}};
}

QByteArray QmlLinkHelper::readFile(const QString &path) const
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray QmlLinkHelper::dashBlock(int seed) const
{
    return LinkTest::dashBlock(quint32(seed));
}

QByteArray QmlLinkHelper::pdmBlock(int seed) const
{
    return LinkTest::pdmBlock(quint32(seed));
}

QByteArray QmlLinkHelper::sealedPdmBlock(const QByteArray &bytes) const
{
    QByteArray b(bytes.constData(), bytes.size());
    // Bytes of any other size come back unchanged, without a CRC.
    if (b.size() == PdmBlock::Size)
        PdmStorage::updateCrc(b);
    return b;
}

QByteArray QmlLinkHelper::tidyPdmBlock(const QByteArray &bytes) const
{
    QByteArray b(bytes.constData(), bytes.size());
    PdmSettings model;
    // A load and save round trip rewrites the fields as the program would; when loading fails the
    // bytes go on unchanged but are still sealed.
    if (model.loadFromStruct(&b))
        model.saveToStruct(b);
    return sealedPdmBlock(b);
}

int QmlLinkHelper::startHttp()
{
    // A running server's port is returned as is; a server that fails to start is dropped and 0
    // returned, so a later call tries again.
    if (m_httpPort)
        return m_httpPort;
    auto server = std::make_unique<HttpTestServer>();
    if (!server->start())
        return 0;
    server->useAsEndpoints();
    http = std::move(server);
    m_httpPort = http->port();
    emit httpPortChanged();
    return m_httpPort;
}

QStringList QmlLinkHelper::httpRequests()
{
    QStringList out;
    if (http)
        for (const QByteArray &r : http->requests())
            out << QString::fromUtf8(r);
    return out;
}

bool QmlLinkHelper::httpControl(const QString &path, const QByteArray &body)
{
    return http && http->control(path.toUtf8(), body);
}

QByteArray QmlLinkHelper::kernelBlock(QObject *kernel, bool pdm) const
{
    auto *k = qobject_cast<Vesko *>(kernel);
    if (!k)
        return {};
    // A deep copy: QML writes into an ArrayBuffer's bytes in place, and a shared
    // copy would let it rewrite the kernel's block.
    const QByteArray &block = LinkTest::kernelBlock(*k, pdm);
    return QByteArray(block.constData(), block.size());
}

QString QmlLinkHelper::env(const QString &name) const
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

double QmlLinkHelper::residentMegabytes() const
{
    // Objects queued by deleteLater are destroyed first, so their memory is not counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return double(TestSupport::residentBytes()) / (1024.0 * 1024.0);
}

QString QmlLinkHelper::shot(QQuickItem *item, const QString &name) const
{
    const QString dir = env(QStringLiteral("VESKO_SHOT_DIR"));
    if (dir.isEmpty() || !item || !item->window())
        return {};
    QQuickWindow *window = item->window();
    const QImage image = window->grabWindow();
    // E.g. name "laps" in an 800 by 480 window gives laps-800x480.png, so shots at different sizes
    // keep apart.
    const QString path = QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(window->width()).arg(window->height());
    return image.save(path) ? path : QString();
}
