// libFuzzer target for the receive state machine of the device link.
//
// The first input byte picks the mode:
//  - even: the rest is raw wire bytes, cut into reads by a few of its own bytes;
//  - odd:  the rest is a recipe of frames (commands, dash and PDM data with filler,
//          bad CRCs, over-long lengths, garbage, boot-loader text) built with valid
//          CRCs, so that the search gets past the header check. For a clean recipe the
//          messages that come out must be exactly those that went in.
// Every run also checks that feeding the stream whole or in pieces (no time passing)
// gives the same messages, and the invariants of each event.
#include "PacketHeader.h"
#include "ReceiveParser.h"
#include "Tools.h"

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Input
{
    const uint8_t *p;
    size_t n;
    size_t i = 0;
    bool empty() const { return i >= n; }
    uint8_t byte() { return i < n ? p[i++] : 0; }
    uint16_t u16() { return uint16_t(byte() | byte() << 8); }
    QByteArray bytes(size_t k)
    {
        k = std::min(k, n - std::min(i, n));
        QByteArray b(reinterpret_cast<const char *>(p + i), qsizetype(k));
        i += k;
        return b;
    }
};

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// A compact fingerprint of the frame events (text lines and progress depend on where
// reads end; they are checked separately).
QList<QByteArray> frames(const QList<RxEvent> &events)
{
    QList<QByteArray> out;
    for (const RxEvent &e : events) {
        switch (e.kind) {
        case RxEvent::BootLine:
            check(!e.bytes.isEmpty() && !e.bytes.contains('\n') && !e.bytes.endsWith('\r'));
            break;
        case RxEvent::PayloadProgress:
            check(e.received > 0 && e.received <= e.header.payloadLength);
            break;
        case RxEvent::PayloadPace:
            break;
        case RxEvent::Data:
            check(uint32_t(e.bytes.size()) == e.header.payloadLength);
            check(Tools::calcCrc32(e.bytes) == e.header.payloadCrc);
            check(e.header.payloadLength <= ReceiveParser::maxPayloadLength(e.header.dataOrCommand));
            out << QByteArray("D") + e.header.toBytes() + e.bytes;
            break;
        case RxEvent::Command: out << QByteArray("C") + e.header.toBytes(); break;
        case RxEvent::DataHeader: out << QByteArray("H") + e.header.toBytes(); break;
        case RxEvent::PayloadCrcBad: out << QByteArray("X") + e.header.toBytes(); break;
        case RxEvent::BadHeader: out << QByteArray("B"); break;
        case RxEvent::TooManyBadHeaders: out << QByteArray("!"); break;
        case RxEvent::HeaderGapTimeout: out << QByteArray("G"); break;
        case RxEvent::PayloadTimeout: out << QByteArray("T"); break;
        case RxEvent::PayloadTooSlow: out << QByteArray("S"); break;
        }
    }
    return out;
}

QByteArray header(uint8_t action, uint8_t type, uint8_t sender, uint32_t len, uint32_t crc, uint32_t param)
{
    PacketHeader h;
    h.action = action;
    h.dataOrCommand = type;
    h.sender = sender;
    h.payloadLength = len;
    h.payloadCrc = crc;
    h.parameter = param;
    return h.toBytes();
}

// Builds a stream from a recipe; `expected` gets the messages a correct parser must
// report, `clean` stays true while the recipe has nothing that may swallow what follows.
QByteArray buildStream(Input &in, QList<QByteArray> &expected, bool &clean)
{
    QByteArray s;
    for (int frames = 0; frames < 16 && !in.empty(); ++frames) {
        const uint8_t op = in.byte();
        const uint8_t type = in.byte() % 36;
        const uint32_t param = in.byte();
        switch (op % 8) {
        case 0: { // garbage
            QByteArray g = in.bytes(in.byte() % 32);
            if (g.contains(char(0x68)))
                clean = false;
            s += g;
            break;
        }
        case 1: { // command
            const QByteArray h = header(1, type, in.byte() % 8, 0, 0, param);
            expected << QByteArray("C") + h;
            s += h;
            break;
        }
        case 2:
        case 3: { // data from the dash (filler) or another device, good or bad payload CRC
            const uint8_t sender = op % 8 == 2 ? 0 : 4;
            const QByteArray payload = in.bytes(in.u16() % 3000);
            const bool bad = in.byte() % 4 == 0;
            const uint32_t crc = Tools::calcCrc32(payload) ^ (bad ? 1u : 0u);
            const QByteArray h = header(0, type, sender, uint32_t(payload.size()), crc, param);
            expected << QByteArray("H") + h;
            expected << (bad ? QByteArray("X") + h : QByteArray("D") + h + payload);
            s += h;
            if (sender == 0)
                s += QByteArray(ReceiveParser::FillerAfterDashHeader, char(in.byte()));
            s += payload;
            break;
        }
        case 4: { // command with a damaged header
            QByteArray h = header(1, type, 0, 0, 0, param);
            const int at = PacketHeader::CrcOffset + in.byte() % 4;
            h[at] = char(h.at(at) ^ 0x21);
            expected << QByteArray("B");
            s += h;
            break;
        }
        case 5: { // a data header announcing more than its type may carry
            const uint32_t len = ReceiveParser::maxPayloadLength(type) + 1 + in.byte();
            expected << QByteArray("B");
            s += header(0, type, 4, len, 0, param);
            break;
        }
        case 6: { // boot-loader text without start bytes
            QByteArray t = in.bytes(in.byte() % 40);
            t.replace(char(0x68), 'H');
            s += t + "\r\n";
            break;
        }
        default: { // a frame cut short: what follows may be taken as its payload
            const QByteArray h = header(0, type, in.byte() % 8, in.u16(), 0, param);
            s += h.left(in.byte() % 88);
            clean = false;
            break;
        }
        }
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    const bool recipe = in.byte() & 1;
    QList<QByteArray> expected;
    bool clean = true;
    QByteArray stream;
    QList<int> cuts;
    if (recipe) {
        stream = buildStream(in, expected, clean);
        while (!in.empty())
            cuts << (in.byte() + 1) * 13;
    } else {
        const uint8_t ncuts = in.byte() % 16;
        for (int i = 0; i < ncuts; ++i)
            cuts << in.byte() + 1;
        stream = in.bytes(size);
    }

    // Whole, at one instant.
    ReceiveParser whole;
    const QList<QByteArray> a = frames(whole.feed(stream, 0));
    check((whole.receiving() || whole.textHeld() > 0) == whole.nextDeadline().has_value());
    check(whole.textHeld() <= ReceiveParser::MaxHeldText);

    // In pieces, at the same instant: the same messages.
    ReceiveParser pieces;
    QList<RxEvent> ev;
    qsizetype pos = 0;
    for (int k = 0; pos < stream.size(); ++k) {
        const qsizetype len = cuts.isEmpty() ? 1 : cuts.at(k % cuts.size());
        ev += pieces.feed(stream.constData() + pos, std::min(len, stream.size() - pos), 0);
        pos += len;
    }
    check(frames(ev) == a);

    if (recipe && clean)
        check(a == expected);

    // In pieces with time passing: any time-outs, but every event stays sound.
    ReceiveParser timed;
    pos = 0;
    qint64 now = 0;
    for (int k = 0; pos < stream.size(); ++k) {
        const qsizetype len = cuts.isEmpty() ? 7 : cuts.at(k % cuts.size());
        now += (len * 31) % 97;
        frames(timed.feed(stream.constData() + pos, std::min(len, stream.size() - pos), now));
        pos += len;
    }
    // Past every wait a payload or a header may be given: nothing is left held.
    frames(timed.expire(now + ReceiveParser::PaceMs + 1000));
    check(!timed.receiving() && timed.textHeld() == 0 && !timed.nextDeadline());
    return 0;
}
