#pragma once

// The QML tests' helper `LinkTest` (`import VeskoTest 1.0`): starts the device
// emulator on a free loopback port and points the device endpoints at it, reads
// the frames it received and the block it saved, sends it control lines; starts
// the loopback HTTP server (device web page and update server) and reads the
// requests it recorded. Start the emulator before the main window: the kernel's
// link then connects to it on its first try.

#include "../net/HttpTestServer.h"
#include "LinkEmulator.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

class QQuickItem;

class QmlLinkHelper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int port READ port NOTIFY portChanged)
    Q_PROPERTY(int httpPort READ httpPort NOTIFY httpPortChanged)
public:
    explicit QmlLinkHelper(QObject *parent = nullptr);
    ~QmlLinkHelper() override;

    int port() const;
    int httpPort() const { return m_httpPort; }

    // Emulator options as on its command line (["--mode", "pdm"]); "--log" and
    // "--save-block" are added. A running emulator is stopped first. False when
    // it did not start.
    Q_INVOKABLE bool start(const QStringList &args);
    Q_INVOKABLE void stop();
    // One control line on the emulator's standard input ("live off", "close").
    Q_INVOKABLE void control(const QString &line);
    // Frames the emulator received, oldest first, of this action and data type or
    // command (-1: any): { action, type, parameter, extra, ms, size, payload, digest },
    // ms when the emulator read it (monotonic milliseconds), payload an ArrayBuffer,
    // gunzipped when it was gzip; digest the header's password bytes 16..79 in hex.
    Q_INVOKABLE QVariantList frames(int action = -1, int type = -1) const;
    // The block as the emulator last stored it (empty before the first store).
    Q_INVOKABLE QByteArray savedBlock() const;
    // A file for "--block" holding these bytes.
    Q_INVOKABLE QString writeBlock(const QByteArray &block);
    // A file of this name and these bytes in the helper's own folder; its path.
    Q_INVOKABLE QString writeFile(const QString &name, const QByteArray &bytes);
    // A file's bytes (empty when it cannot be read).
    Q_INVOKABLE QByteArray readFile(const QString &path) const;
    // The helper's own folder (for emulator options that write files).
    Q_INVOKABLE QString tempDir() const { return dir.path(); }
    // Fixture blocks: a dash block with its extra-section marker, a PDM block with
    // its CRC, both filled from the seed.
    Q_INVOKABLE QByteArray dashBlock(int seed) const;
    Q_INVOKABLE QByteArray pdmBlock(int seed) const;
    // These PDM block bytes with the CRC the PDM's block carries at its start.
    Q_INVOKABLE QByteArray sealedPdmBlock(const QByteArray &bytes) const;
    // These PDM block bytes as the program writes them back after loading them
    // (what it would change at the next apply already changed), sealed: a block
    // that needs no repair when it is loaded.
    Q_INVOKABLE QByteArray tidyPdmBlock(const QByteArray &bytes) const;
    // A log file of laps around the synthetic circuit, for the laps pages.
    // Options: "laps" (list of far speeds in m/s, one complete lap each; default
    // [25, 28, 26]), "cut" (number of laps, before the complete ones, cut off
    // half way by a long gap and so listed incomplete), "line" (false: no start point in the
    // header), "gps" (false: no GPS channel), "junk" (true: not a log at all).
    // The file is name in a folder of the helper's own.
    Q_INVOKABLE QString writeLapLog(const QString &name, const QVariantMap &options = {});
    // The synthetic circuit's start line: { lat, lon, course }.
    Q_INVOKABLE QVariantMap lapCircuit() const;
    // qUncompress of a payload (reference laps travel qCompress'd).
    Q_INVOKABLE QByteArray qtUncompress(const QByteArray &bytes) const { return qUncompress(bytes); }
    // The SHA-512 digest of a settings password in hex, as frames() gives "digest".
    Q_INVOKABLE QString sha512Hex(const QString &text) const;

    // The loopback HTTP server; the device web page port and the update server
    // address point at it. Returns its port, 0 when it did not start.
    Q_INVOKABLE int startHttp();
    // Requests it recorded, as text, oldest first.
    Q_INVOKABLE QStringList httpRequests();
    // A control request ("/__set/ping", "/__clear", ...); true on status 200.
    Q_INVOKABLE bool httpControl(const QString &path, const QByteArray &body = {});

    // A copy of the settings block the kernel holds now (the dash's, or the PDM's).
    Q_INVOKABLE QByteArray kernelBlock(QObject *kernel, bool pdm) const;
    // An environment variable ("" when unset).
    Q_INVOKABLE QString env(const QString &name) const;
    // The memory this process holds now (resident set), in megabytes, after the
    // events waiting for deletion have run.
    Q_INVOKABLE double residentMegabytes() const;
    // Screenshots for review: when VESKO_SHOT_DIR is set, saves the window that
    // holds item as VESKO_SHOT_DIR/<name>-<width>x<height>.png and returns its
    // path; otherwise does nothing and returns "".
    Q_INVOKABLE QString shot(QQuickItem *item, const QString &name) const;

signals:
    void portChanged();
    void httpPortChanged();

private:
    std::unique_ptr<LinkTest::Emulator> emu;
    QString savedBlockPath;
    std::unique_ptr<HttpTestServer> http;
    int m_httpPort = 0;
    QTemporaryDir dir;
};
