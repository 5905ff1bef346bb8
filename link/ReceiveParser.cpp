#include "ReceiveParser.h"

#include "Tools.h"
#include "VeskoEnums.h"

#include <algorithm>

namespace {

constexpr uint32_t KiB = 1024;
constexpr uint32_t MiB = 1024 * KiB;

} // namespace

uint32_t ReceiveParser::maxPayloadLength(uint8_t dataType)
{
    switch (dataType) {
    // Settings blocks, identities, live and ADC data: a few KiB at most on any
    // firmware. The limit leaves room for a wrong length to reach the data handler,
    // which reports it, instead of being swallowed here.
    case VeskoEnums::AllData:
    case VeskoEnums::LogsFileListData:
    case VeskoEnums::VeskoSerialNumData:
    case VeskoEnums::PdmCommonSettings:
    case VeskoEnums::PdmRealtimeData_MessageType:
    case VeskoEnums::BoardInfoData_MessageType:
    case VeskoEnums::PdmAdcRawData_MessageType:
    case VeskoEnums::VeskoAdcRawData_MessageType:
        return 64 * KiB;
    // Log chunks, the reference lap and the types this program does not use.
    default:
        return 1 * MiB;
    }
}

QList<RxEvent> ReceiveParser::feed(const char *data, qsizetype n, qint64 nowMs, qint64 arrivedAfterMs)
{
    QList<RxEvent> out = expire(std::min(arrivedAfterMs, nowMs));
    qsizetype pos = 0;
    while (pos < n) {
        if (m_payloadPending)
            receivePayload(data, n, pos, nowMs, out);
        else
            parseHeaderBytes(data, n, pos, nowMs, out);
    }
    // A "line" that never ends is not held without limit.
    flushText(out, m_text.size() > MaxHeldText);
    return out;
}

QList<RxEvent> ReceiveParser::expire(qint64 nowMs)
{
    QList<RxEvent> out;
    if (!m_text.isEmpty() && nowMs - m_lastTextMs >= TextFlushMs)
        flushText(out, true);
    if (m_payloadPending) {
        if (nowMs - m_paceMarkMs >= PaceMs) {
            // Behind its pace: stopped, or still trickling in too slowly to be used.
            RxEvent e;
            e.kind = nowMs - m_lastPayloadMs >= PayloadWaitMs ? RxEvent::PayloadTimeout : RxEvent::PayloadTooSlow;
            e.header = m_header;
            e.received = m_rxCount;
            out.append(e);
            m_payloadPending = false;
            m_rxCount = 0;
            m_rxPayload.clear();
        }
    } else if (m_rxCount > 0) {
        if (nowMs - m_lastHeaderByteMs >= HeaderGapMs) {
            RxEvent e;
            e.kind = RxEvent::HeaderGapTimeout;
            e.dataHeaderStarting = m_rxCount > 1 && m_rxHeader[1] == VeskoEnums::FlashData;
            // The kind of the cut message, where its byte came (255: not known).
            e.header.dataOrCommand = m_rxCount > 2 ? uint8_t(m_rxHeader[2]) : 0xFF;
            out.append(e);
            m_rxCount = 0;
        }
    }
    return out;
}

std::optional<qint64> ReceiveParser::nextDeadline() const
{
    std::optional<qint64> due;
    if (m_payloadPending)
        due = m_paceMarkMs + PaceMs;
    else if (m_rxCount > 0)
        due = m_lastHeaderByteMs + HeaderGapMs;
    if (!m_text.isEmpty())
        due = std::min(due.value_or(m_lastTextMs + TextFlushMs), m_lastTextMs + TextFlushMs);
    return due;
}

void ReceiveParser::reset()
{
    m_rxCount = 0;
    m_payloadPending = false;
    m_rxPayload.clear();
    m_fillerCount = 0;
    m_text.clear();
}

void ReceiveParser::abandonPayload()
{
    if (!m_payloadPending)
        return;
    m_payloadPending = false;
    m_rxCount = 0;
    m_rxPayload.clear();
}

void ReceiveParser::parseHeaderBytes(const char *data, qsizetype n, qsizetype &pos, qint64 now,
                                     QList<RxEvent> &out)
{
    while (pos < n && !m_payloadPending) {
        const uint8_t b = uint8_t(data[pos++]);
        if (m_rxCount == 1 && b > 1) {
            // Not an action byte: the start byte was text, and so is this byte.
            m_rxCount = 0;
            m_text.append(char(PacketHeader::StartByte));
            m_text.append(char(b));
            m_lastTextMs = now;
            continue;
        }
        if (m_rxCount == 0 && b != PacketHeader::StartByte) {
            m_text.append(char(b));
            m_lastTextMs = now;
            continue;
        }
        m_rxHeader[m_rxCount++] = char(b);
        m_lastHeaderByteMs = now;
        if (m_rxCount < uint32_t(PacketHeader::Size))
            continue;

        m_rxCount = 0;
        flushText(out, true); // a frame ends the text before it, which goes out first
        std::optional<PacketHeader> h = PacketHeader::parse(m_rxHeader);
        if (h && h->action == VeskoEnums::FlashData && h->payloadLength > maxPayloadLength(h->dataOrCommand))
            h.reset();
        if (!h) {
            // The rejected bytes are gone; they are not searched again for a start byte.
            out.append(RxEvent{RxEvent::BadHeader, {}, {}, 0, false, false});
            if (++m_badHeaderCount > BadHeadersBeforeDisconnect) {
                m_badHeaderCount = 0;
                out.append(RxEvent{RxEvent::TooManyBadHeaders, {}, {}, 0, false, false});
            }
            continue;
        }
        m_badHeaderCount = 0;
        RxEvent e;
        e.header = *h;
        if (h->action == VeskoEnums::CommandMessage) {
            e.kind = RxEvent::Command;
            out.append(e);
            continue;
        }
        e.kind = RxEvent::DataHeader;
        out.append(e);
        m_header = *h;
        m_payloadPending = true;
        m_fillerCount = 0;
        m_rxPayload.clear();
        m_rxPayload.reserve(qsizetype(h->payloadLength));
        m_lastPayloadMs = now;
        m_paceMarkMs = now;
        m_paceBytes = 0;
        // An empty payload without filler is complete with its header.
        if (h->payloadLength == 0 && h->sender != VeskoEnums::Device_Vesko7)
            completePayload(out);
    }
}

void ReceiveParser::receivePayload(const char *data, qsizetype n, qsizetype &pos, qint64 now,
                                   QList<RxEvent> &out)
{
    m_lastPayloadMs = now;
    const qsizetype start = pos;
    // How much of the announced message this read brought, filler and payload alike:
    // another PaceBytes of it since the last mark keep its pace for another window.
    const auto took = [&] {
        if (pos == start)
            return;
        m_paceBytes += uint32_t(pos - start);
        if (m_paceBytes < PaceBytes)
            return;
        m_paceBytes = 0;
        m_paceMarkMs = now;
        out.append(RxEvent{RxEvent::PayloadPace, m_header, {}, 0, false, false});
    };
    if (m_header.sender == VeskoEnums::Device_Vesko7 && m_fillerCount < uint32_t(FillerAfterDashHeader)) {
        const qsizetype skip = qMin<qsizetype>(n - pos, FillerAfterDashHeader - qsizetype(m_fillerCount));
        m_fillerCount += uint32_t(skip);
        pos += skip;
        if (m_fillerCount < uint32_t(FillerAfterDashHeader)) {
            took();
            return;
        }
    }
    if (m_rxCount < m_header.payloadLength && pos < n) {
        const qsizetype take = qMin<qsizetype>(n - pos, qsizetype(m_header.payloadLength - m_rxCount));
        RxEvent e;
        e.kind = RxEvent::PayloadProgress;
        e.header = m_header;
        e.firstPiece = m_rxCount == 0;
        m_rxPayload.append(data + pos, take);
        m_rxCount += uint32_t(take);
        pos += take;
        e.received = m_rxCount;
        out.append(e);
    }
    took();
    if (m_rxCount == m_header.payloadLength)
        completePayload(out);
}

void ReceiveParser::completePayload(QList<RxEvent> &out)
{
    RxEvent e;
    e.header = m_header;
    e.received = m_rxCount;
    e.kind = Tools::calcCrc32(m_rxPayload) == m_header.payloadCrc ? RxEvent::Data : RxEvent::PayloadCrcBad;
    if (e.kind == RxEvent::Data)
        e.bytes = std::move(m_rxPayload);
    out.append(e);
    m_rxPayload = QByteArray();
    m_payloadPending = false;
    m_rxCount = 0;
}

void ReceiveParser::flushText(QList<RxEvent> &out, bool all)
{
    // Text outside any frame, taken line by line (ended by "\n"; carriage returns before
    // the end are dropped). What follows the last line end waits for the rest of its
    // line unless `all`.
    qsizetype start = 0;
    while (start < m_text.size()) {
        qsizetype end = m_text.indexOf('\n', start);
        if (end < 0 && !all)
            break;
        const qsizetype next = end < 0 ? m_text.size() : end + 1;
        if (end < 0)
            end = m_text.size();
        qsizetype stop = end;
        while (stop > start && m_text.at(stop - 1) == '\r')
            --stop;
        if (stop > start) {
            RxEvent e;
            e.kind = RxEvent::BootLine;
            e.bytes = m_text.mid(start, stop - start);
            out.append(e);
        }
        start = next;
    }
    m_text.remove(0, start);
}
