/*
 * Provides recording implementations of the link, reply and data host interfaces, plus a signal
 * recorder and helpers that build received headers and version parameters. A test builds a handler
 * on one of the Fake*Host objects, sets the public members that the query overrides return, drives
 * the handler with headers from makeHeader, and then compares `calls` and SignalLog::emitted()
 * with expected strings. Each fake owns its own SettingsStore, and in FakeDataHost the RefLapStore
 * is built on that store.
 */
#pragma once

// Hosts of the kernel's services for tests that build a service alone, and a log of
// the signals a service or the kernel raises. Every host call is recorded as
// "name:arg,arg" in `calls`; queries answer from plain members. Header only; the test
// program links the kernel's library.

#include "DataHandler.h"
#include "DeviceLink.h"
#include "OutgoingMessage.h"
#include "PacketHeader.h"
#include "RefLapStore.h"
#include "ReplyHandler.h"

#include <QMetaMethod>
#include "SettingsStore.h"
#include <QSignalSpy>
#include <QStringList>
#include <memory>
#include <vector>

// Every signal an object declares itself (not its bases'), recorded as "name:arg,arg".
class SignalLog
{
public:
    // Starting at methodOffset skips every method inherited from base classes, so the spies watch
    // only signals declared in the object's own class. Spies record only emissions made after
    // construction, so build the log before driving the object.
    explicit SignalLog(QObject *object)
    {
        const QMetaObject *mo = object->metaObject();
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal)
                spies.push_back(std::make_unique<QSignalSpy>(object, m));
        }
    }
    // Results are grouped by signal in declaration order, not in emission order. An argument that
    // cannot convert to QString appears as its type name.
    QStringList emitted() const
    {
        QStringList out;
        for (const auto &spy : spies) {
            // Keeps only the part before '(', so a signature such as "changed(int)" becomes
            // "changed".
            const QString name = QString::fromLatin1(spy->signal()).section(QLatin1Char('('), 0, 0);
            for (const QList<QVariant> &args : *spy) {
                QStringList a;
                for (const QVariant &v : args)
                    a << (v.canConvert<QString>() ? v.toString() : QString::fromLatin1(v.typeName()));
                // A signal with no arguments appears as its bare name, with no trailing colon.
                out << (a.isEmpty() ? name : name + QLatin1Char(':') + a.join(QLatin1Char(',')));
            }
        }
        return out;
    }

private:
    // QSignalSpy is a QObject and cannot be copied into a vector, so each spy is held through a
    // pointer.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

// A received header as the handlers take it.
inline PacketHeader makeHeader(int action, int type, int sender = 0, quint32 parameter = 0, int extra = 0)
{
    PacketHeader h;
    // Each int is narrowed to uint8_t, so values above 255 wrap; for example, 256 becomes 0.
    h.action = uint8_t(action);
    h.dataOrCommand = uint8_t(type);
    h.sender = uint8_t(sender);
    h.parameter = parameter;
    h.extraByte = uint8_t(extra);
    return h;
}

// Four characters as the 32-bit parameter that carries a firmware version.
inline quint32 text4(const char *s)
{
    // Little-endian packing of exactly four bytes; for example, "ABCD" gives 0x44434241. The
    // string must hold at least four characters.
    return quint32(uchar(s[0])) | quint32(uchar(s[1])) << 8 | quint32(uchar(s[2])) << 16 | quint32(uchar(s[3])) << 24;
}

// The last four queries below are fixed: isMobile and messageLost always return false, and
// logBufferEmpty always returns true.
class FakeLinkHost : public DeviceLinkHost
{
public:
    void commandReply(const PacketHeader &h) override { log("commandReply", h.dataOrCommand); }
    void dataMessage(const QByteArray &payload, const PacketHeader &h) override
    {
        // The payload is written as hex so binary data compares as text; for example, type 5 with
        // bytes 01 FF gives "dataMessage:5,01ff".
        calls << QStringLiteral("dataMessage:%1,%2").arg(h.dataOrCommand).arg(QString::fromLatin1(payload.toHex()));
    }
    void bootText(const QByteArray &line) override { calls << "bootText:" + QString::fromLatin1(line); }
    void setStatus(int s) override
    {
        // The value is kept as well as logged, so a test can check the final status and also the
        // sequence of statuses.
        status = s;
        log("setStatus", s);
    }
    bool pdmRealtimeOn() const override { return realtimeOn; }
    bool isMobile() const override { return false; }
    SettingsStore &store() override { return settings; }
    OutgoingContext outgoingContext() const override { return context; }
    void commandGoingOut(uint8_t command) override { log("commandGoingOut", command); }
    void logPayloadBytes() override { calls << QStringLiteral("logPayloadBytes"); }
    void logChunkBadCrc() override { calls << QStringLiteral("logChunkBadCrc"); }
    bool logPayloadStalled(bool isLogData) override
    {
        log("logPayloadStalled", isLogData);
        // The answer comes only from logAsksAgain, which is false unless the test sets it.
        return logAsksAgain;
    }
    bool logBufferEmpty() const override { return true; }
    bool messageLost(uint8_t) override { return false; }
    void showBusy() override { calls << QStringLiteral("showBusy"); }
    void hideBusy() override { calls << QStringLiteral("hideBusy"); }
    void progress(uint percent) override { log("progress", int(percent)); }
    void popUp(const QString &text) override { calls << "popUp:" + text; }
    void showInfo(const QString &text) override { calls << "showInfo:" + text; }

    QStringList calls;
    int status = 0;
    bool realtimeOn = false;
    bool logAsksAgain = false;
    SettingsStore settings;
    OutgoingContext context;

private:
    // Bools passed here become 0 or 1, for example "logPayloadStalled:1".
    void log(const char *name, int v) { calls << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(v); }
};

class FakeReplyHost : public ReplyHost
{
public:
    void setStatus(int s) override { log("setStatus", s); }
    void setDeviceId(int id) override { log("setDeviceId", id); }
    void setFirmwareVersion(bool pdm, const QString &text) override
    {
        // The bool is written as the word pdm or dash, not as 0 or 1.
        calls << QStringLiteral("setFirmwareVersion:%1,%2").arg(pdm ? "pdm" : "dash", text);
    }
    void setPdmEepromOk(bool ok) override { log("setPdmEepromOk", ok); }
    void setKeepOnlineInterval(int ms) override { log("setKeepOnlineInterval", ms); }
    void restartKeepOnline() override { calls << QStringLiteral("restartKeepOnline"); }
    SettingsStore &store() override { return settings; }
    void refreshFirmwareList() override { calls << QStringLiteral("refreshFirmwareList"); }
    uint32_t pdmBlockSerial() const override { return blockSerial; }
    void dropPdmPasswordCandidate() override { calls << QStringLiteral("dropPdmPasswordCandidate"); }
    VeskoSettings *dashSettings() override { return dash; }
    void applyDashSettings() override { calls << QStringLiteral("applyDashSettings"); }
    void announceWhenWritten(const QString &confirmed, const QString &) override
    {
        // The second argument is not recorded, and a space separates the name instead of the colon
        // that the other entries use.
        calls << QStringLiteral("announceWhenWritten ") + confirmed;
    }
    // Cast to int, so a parameter above INT_MAX is logged as a negative number.
    void logFileReply(uint32_t parameter) override { log("logFileReply", int(parameter)); }
    void flashCommand(const PacketHeader &h) override { log("flashCommand", h.dataOrCommand); }

    QStringList calls;
    uint32_t blockSerial = 0;
    // Null unless the test assigns one, so a handler asking for dash settings gets nullptr.
    VeskoSettings *dash = nullptr;
    SettingsStore settings;

private:
    void log(const char *name, int v) { calls << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(v); }
};

class FakeDataHost : public DataHost
{
public:
    bool storeDashBlock(const QByteArray &payload) override
    {
        log("storeDashBlock", int(payload.size()));
        // Both block stores always report success and record only the payload size.
        return true;
    }
    bool storePdmBlock(const QByteArray &payload) override
    {
        log("storePdmBlock", int(payload.size()));
        return true;
    }
    void logList(const QByteArray &payload) override { log("logList", int(payload.size())); }
    void logChunk(const QByteArray &chunk, uint32_t parameter) override
    {
        calls << QStringLiteral("logChunk:%1,%2").arg(chunk.size()).arg(parameter);
    }
    void pdmLiveData(const QByteArray &payload) override { log("pdmLiveData", int(payload.size())); }
    bool pdmRealtimeOn() const override { return realtimeOn; }
    void setPdmRealtimeOn(bool on) override
    {
        realtimeOn = on;
        log("setPdmRealtimeOn", on);
    }
    SettingsStore &store() override { return settings; }
    RefLapStore &refLap() override { return lap; }

    QStringList calls;
    bool realtimeOn = false;
    SettingsStore settings;
    // Initialised from settings, which works only because settings is declared first.
    RefLapStore lap{settings};

private:
    void log(const char *name, int v) { calls << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(v); }
};
