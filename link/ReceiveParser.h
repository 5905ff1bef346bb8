#pragma once

#include "PacketHeader.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <optional>

// What the receive state machine reports to its owner (the device link).
struct RxEvent
{
    enum Kind {
        Command,          // a verified command header: clear the queue's wait, run the command handler
        DataHeader,       // a verified data header: its payload (after the dash filler) follows
        PayloadProgress,  // payload bytes arrived (`received` counts them, `firstPiece` for the first run)
        PayloadPace,      // the announced message kept its pace: PaceBytes more of it (filler included) came
                          // within PaceMs of its header or of the last such mark
        Data,             // a complete payload whose CRC matches: run the data handler
        PayloadCrcBad,    // a complete payload whose CRC does not match (dropped)
        BadHeader,        // 88 bytes with a wrong line end, header CRC or payload length (dropped)
        TooManyBadHeaders,// the 21st rejected header in a row: disconnect from the host
        HeaderGapTimeout, // an incomplete header saw no byte for 50 ms (dropped)
        PayloadTimeout,   // a payload fell behind its pace and its bytes stopped (dropped): it is asked again
        PayloadTooSlow,   // a payload fell behind its pace while its bytes still trickle in (dropped): the
                          // link is too slow to carry it
        BootLine          // one line of text outside any frame (boot-loader dialogue), line end removed
    };

    Kind kind = Command;
    PacketHeader header;     // Command, DataHeader, PayloadProgress, PayloadPace, Data, PayloadCrcBad,
                             // PayloadTimeout, PayloadTooSlow;
                             // HeaderGapTimeout: dataOrCommand only (255 when it had not come)
    QByteArray bytes;        // Data: the payload; BootLine: the line
    uint32_t received = 0;   // PayloadProgress: payload bytes received so far; PayloadTimeout, PayloadTooSlow too
    bool firstPiece = false; // PayloadProgress: the first payload bytes of this message
    bool dataHeaderStarting = false; // HeaderGapTimeout: more than one byte was in and action was 0
};

// The receive state machine of the device link: start-byte search, 88-byte header
// assembly and check, the filler that follows a dash data header, payload with CRC,
// the 50 ms header gap, the pace of a payload, and the text lines of the dash's boot
// loader.
//
// A payload may come in any pattern of pieces as long as it keeps its pace: PaceBytes
// of it (filler included) within PaceMs of its header, and again within PaceMs of each
// such mark (the slowest link that still works; the link's silence watch takes the
// same measure). One that falls behind is judged when its window ends: when no byte of
// it came for PayloadWaitMs it stopped and is asked for again; while bytes still
// trickle in, the link is too slow to carry it.
//
// A text line may arrive over several reads: it is held until its line end, and text
// that gets none is let go TextFlushMs after its last byte. No I/O and
// no timers of its own: the owner feeds every read with the current time (ms, any
// monotonic clock) and calls expire() when nextDeadline() is due. Events come back
// in wire order; the caller acts on them after the call returns.
class ReceiveParser
{
public:
    static constexpr int FillerAfterDashHeader = 1372;
    static constexpr qint64 HeaderGapMs = 50;
    static constexpr uint32_t PaceBytes = 1024;
    static constexpr qint64 PaceMs = 6000;
    static constexpr qint64 PayloadWaitMs = 3000;
    static constexpr qint64 TextFlushMs = 300;
    static constexpr qsizetype MaxHeldText = 4096;
    static constexpr int BadHeadersBeforeDisconnect = 20;

    // Largest payload accepted for a data type; a header announcing more is rejected.
    static uint32_t maxPayloadLength(uint8_t dataType);

    // Walks one read. Time-outs that are due at nowMs are reported first.
    QList<RxEvent> feed(const char *data, qsizetype n, qint64 nowMs) { return feed(data, n, nowMs, nowMs); }
    QList<RxEvent> feed(const QByteArray &bytes, qint64 nowMs) { return feed(bytes.constData(), bytes.size(), nowMs); }
    // A read the owner could not take at once (its thread was busy): the bytes came at
    // some time after arrivedAfterMs, when the socket was last seen holding nothing.
    // Only the time-outs due by then are reported first: a frame whose rest waited
    // unread was not late. The bytes themselves count from nowMs.
    QList<RxEvent> feed(const char *data, qsizetype n, qint64 nowMs, qint64 arrivedAfterMs);
    QList<RxEvent> feed(const QByteArray &bytes, qint64 nowMs, qint64 arrivedAfterMs)
    {
        return feed(bytes.constData(), bytes.size(), nowMs, arrivedAfterMs);
    }

    // Reports (and applies) the time-outs due at nowMs.
    QList<RxEvent> expire(qint64 nowMs);
    // When expire() next has something to do; nullopt while searching for a start
    // byte with no text held.
    std::optional<qint64> nextDeadline() const;

    // Back to searching (socket error or disconnect). The bad-header count is kept.
    void reset();
    // The payload under way is not wanted any more (the program asked for it again):
    // what follows is searched for the next frame.
    void abandonPayload();

    // A header or a payload is under way (the keep-online poll stays quiet meanwhile).
    bool receiving() const { return m_rxCount != 0 || m_payloadPending; }
    bool payloadPending() const { return m_payloadPending; }
    // The data type of the payload under way.
    uint8_t pendingType() const { return m_header.dataOrCommand; }
    int badHeaderCount() const { return m_badHeaderCount; }
    // Bytes of text held until their line end (or the text flush).
    qsizetype textHeld() const { return m_text.size(); }

private:
    void parseHeaderBytes(const char *data, qsizetype n, qsizetype &pos, qint64 now, QList<RxEvent> &out);
    void receivePayload(const char *data, qsizetype n, qsizetype &pos, qint64 now, QList<RxEvent> &out);
    void completePayload(QList<RxEvent> &out);
    // Text lines held so far; the unended rest too when `all`.
    void flushText(QList<RxEvent> &out, bool all);

    char m_rxHeader[PacketHeader::Size] = {};
    uint32_t m_rxCount = 0;
    bool m_payloadPending = false;
    PacketHeader m_header;      // the accepted data header while its payload arrives
    QByteArray m_rxPayload;
    uint32_t m_fillerCount = 0;
    int m_badHeaderCount = 0;
    qint64 m_lastHeaderByteMs = 0;
    qint64 m_lastPayloadMs = 0;
    qint64 m_paceMarkMs = 0;    // the payload's header, or the last PaceBytes it brought
    uint32_t m_paceBytes = 0;   // bytes of the announced message since that mark
    QByteArray m_text;          // bytes outside any frame not yet handed on as lines
    qint64 m_lastTextMs = 0;
};
