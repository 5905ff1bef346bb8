#!/usr/bin/env python3
"""Device emulator for the configurator's Wi-Fi link: a TCP peer on loopback that
plays the dash (sender 0) or the PDM (sender 4), and after PrepareToFlash their boot
loaders (the dash's text dialogue, the PDM's frames from sender 5) taking the image as
numbered packets (see README.md).

Written from the protocol description only: its framing, CRC and block handling are
its own, so that a mistake in the program's codec cannot pass on both sides.

    emulator.py --mode dash|pdm [--port N] [--log FILE] [options]

The first line on stdout is the TCP port it listens on (--port 0 picks a free one).
Every frame received is logged as one line (to --log, else stderr):

    RX a=<action> t=<type/command> s=<sender> p=<parameter> crc=<payload crc> len=<length> x=<extra> ms=<receive time> H=<88 bytes hex> P=<payload hex>

`ms` is the time the frame was read, in milliseconds of a monotonic clock.

Control lines on stdin (also usable by hand):

    fault NAME [FILTER] [COUNT]   one-shot fault on the next COUNT outgoing frames matching FILTER
                                  NAME: garbage splitMS pair bad-header-crc bad-payload-crc stall
                                  lateMS drop
                                  (splitMS: the frame in two writes MS milliseconds apart, e.g. split30;
                                  lateMS: the frame MS ms late, an unasked VerifiedOk every second
                                  meanwhile so that the link stays busy; drop: the frame is never sent)
                                  FILTER: any (default), dN (data type N), cN (command N)
    close                         abrupt close (RST) of the current connection
    silence on|off                stop / resume sending anything
    trickle MS KIND|off           answer nothing and write one byte every MS ms instead, on this
                                  connection and the next ones; KIND: random (seeded bytes),
                                  keep-online (a KeepOnline answer, byte by byte, over and over),
                                  payload (a data header with its filler whole, then its payload
                                  byte by byte)
    resend N PARAM                answer the next N awaited messages with AskResendPrevPacket(PARAM)
    resend-only PARAM|off         answer every frame, awaited or not, with AskResendPrevPacket(PARAM)
    segments SIZE GAP_MS|off      send in pieces of SIZE bytes (what is queued, several frames to a
                                  piece), one every GAP_MS ms, as a link that delivers full-size
                                  segments with pauses between them
    send cmd NUM PARAM [EXTRA]    send a command frame
    send data TYPE SIZE           send a data frame with SIZE pattern bytes
    send text LINE                send LINE (the rest of the control line) and CR LF as plain text
    send block                    send the settings block held now, unasked, as GetSettings is answered
    split-text AT [PREFIX] [COUNT] [GAP_MS]
                                  cut the next COUNT text writes (1) that start with PREFIX (any) at
                                  byte AT, the rest following GAP_MS (30) later; AT "each": at every
                                  byte; AT "sweep": the first write at byte 1, the next at byte 2, ...
    live SIZE                     size of the PDM live-data payload (400; 399 for a faulty firmware)
    flash-fault SPEC              boot-loader behaviour, as --flash-fault (see FlashFaults)
    quit
"""

import argparse
import gzip
import hashlib
import heapq
import os
import random
import selectors
import socket
import struct
import sys
import time
import zlib

# ---------------------------------------------------------------- protocol constants

START = 0x68
HEADER_SIZE = 88
DASH_FILLER = 1372
DATA, COMMAND = 0, 1
SENDER_DASH, SENDER_DASH_BOOT, SENDER_PDM, SENDER_PDM_BOOT, SENDER_PROGRAM = 0, 1, 4, 5, 6

# commands
KEEP_ONLINE, SERIAL_HASH_REQUEST, SET_LCD_PWM, SET_LEDS_PWM = 0, 1, 2, 3
CHECK_SETTINGS_SYNC, GET_SETTINGS = 4, 5
ANALOG_CAL_MIN, ANALOG_CAL_MAX = 7, 8
CHANGE_SCREEN, PREPARE_TO_FLASH = 11, 13
ASK_RESEND_PREV_PACKET = 15
GEAR_CAL, ALL_GEARS_CAL = 16, 17
VERIFIED_OK = 18
SPEED_CAL_FIRST, SPEED_CAL_LAST = 20, 23
GET_LOG_FILES_LIST, GET_LOG_FILE, CLEAR_LOGS, LOG_PACKET_VERIFY, LOG_PACKET_CRC_BAD = 26, 27, 28, 29, 30
GET_TRIP = 33
ACCEL_CAL = 35
DEVICE_SERIAL_NUM = 36
READY_TO_FLASH, ERROR_MESSAGE, FLASH_PACKET_VERIFY, FLASH_PACKET_TIMEOUT = 37, 38, 39, 40
FLASH_PACKET_BAD_CRC, FLASHING_ABORT = 41, 42
CHECK_PDM_SETTINGS_SYNC = 43
PDM_REALTIME_LOOP = 44
PDM_READ_ADC_RAW, PDM_READ_BOARD_INFO = 55, 56
SETTINGS_PASSWORD_BAD = 63
GET_BOARD_INFO = 64
START_LINE_CAL, ERASE_REF_LAP, GET_REF_LAP, REMOVE_USER_LOGO, GET_ADC_RAW = 66, 67, 68, 69, 70

# commands the program does not wait for: no reply
NOT_AWAITED = {KEEP_ONLINE, SET_LCD_PWM, SET_LEDS_PWM, PREPARE_TO_FLASH, VERIFIED_OK, 24, 25,
               LOG_PACKET_VERIFY, LOG_PACKET_CRC_BAD, PDM_REALTIME_LOOP, GET_ADC_RAW} \
    | set(range(49, 58)) | set(range(60, 63))

# data types
ALL_DATA, COMMON, SENSORS, USER_SENSORS, SKINS_POS, USER_ANALOG = 0, 1, 2, 3, 4, 5
LOG_LIST, LOG_FILE, SERIAL_DATA = 6, 7, 8
PDM_SETTINGS, PDM_LIVE, BOARD_INFO, PDM_ADC_RAW = 13, 14, 16, 17
PDM_DEFAULT_SETTINGS, DASH_EXTRA, REF_LAP, USER_LOGO = 20, 21, 22, 23
DASH_ADC_RAW = 25

DASH_BLOCK = 28876
DASH_OLD_BLOCK = 16588
PDM_BLOCK = 40960
EXTRA_MARKER = 0x70809000

# boot-loader image geometry: (image header part, data bytes per packet, first-half CRC span)
DASH_GEOMETRY = (164, 40960, 20480)
PDM_GEOMETRY = (112, 22528, 11264)
PACKET_HEADER = 16

RATE_STEP = 0.05  # s between the pieces of a rate-limited stream

# dash block sections carried by the settings data types: (offset, size)
DASH_SECTIONS = {
    SKINS_POS: (0, 2040),
    SENSORS: (2040, 1920),
    USER_SENSORS: (3960, 1920),
    COMMON: (5880, 980),
    USER_ANALOG: (6860, 9728),
    DASH_EXTRA: (16588, 12288),
}


# ---------------------------------------------------------------- device CRC

def _make_table():
    table = []
    for i in range(256):
        c = i << 24
        for _ in range(8):
            c = ((c << 1) ^ 0x04C11DB7) if c & 0x80000000 else (c << 1)
            c &= 0xFFFFFFFF
        table.append(c)
    return table


_TABLE = _make_table()


def device_crc(data):
    """CRC-32/MPEG-2 over whole little-endian 32-bit words, each fed most significant
    byte first; a tail of 1..3 bytes is ignored; 0xFFFFFFFF for fewer than 4 bytes."""
    crc = 0xFFFFFFFF
    n = len(data) // 4 * 4
    for i in range(0, n, 4):
        for b in (data[i + 3], data[i + 2], data[i + 1], data[i]):
            crc = ((crc << 8) & 0xFFFFFFFF) ^ _TABLE[((crc >> 24) ^ b) & 0xFF]
    return crc


# ---------------------------------------------------------------- framing

class Header:
    __slots__ = ("action", "kind", "sender", "parameter", "payload_crc", "payload_length",
                 "digest", "extra", "raw")

    def __init__(self, action, kind, sender, parameter=0, payload_crc=0, payload_length=0,
                 digest=b"", extra=0):
        self.action, self.kind, self.sender = action, kind, sender
        self.parameter, self.payload_crc, self.payload_length = parameter, payload_crc, payload_length
        self.digest = digest.ljust(64, b"\0")[:64]
        self.extra = extra
        self.raw = b""

    def pack(self):
        body = struct.pack("<BBBBIII", START, self.action, self.kind, self.sender,
                           self.parameter & 0xFFFFFFFF, self.payload_crc & 0xFFFFFFFF,
                           self.payload_length & 0xFFFFFFFF)
        body += self.digest + bytes([self.extra & 0xFF, 0]) + b"\r\n"
        return body + struct.pack("<I", device_crc(body))

    @staticmethod
    def unpack(raw):
        """A Header from 88 bytes, or None when the start byte, line end or CRC is wrong."""
        if len(raw) != HEADER_SIZE or raw[0] != START or raw[82:84] != b"\r\n":
            return None
        if struct.unpack_from("<I", raw, 84)[0] != device_crc(raw[:84]):
            return None
        _, action, kind, sender, parameter, pcrc, plen = struct.unpack_from("<BBBBIII", raw, 0)
        h = Header(action, kind, sender, parameter, pcrc, plen, raw[16:80], raw[80])
        h.raw = bytes(raw)
        return h


class Frame:
    """One outgoing message: header bytes, the bytes between header and payload, payload."""

    def __init__(self, header, payload=b"", filler=b""):
        self.header = header
        self.payload = payload
        self.filler = filler

    def matches(self, flt):
        if flt in ("any", ""):
            return True
        want = int(flt[1:])
        if flt[0] == "d":
            return self.header.action == DATA and self.header.kind == want
        return self.header.action == COMMAND and self.header.kind == want


class StreamReader:
    """Frames from the program's byte stream. The program sends no filler."""

    def __init__(self):
        self.buf = bytearray()
        self.pending = None

    def feed(self, data):
        self.buf += data
        out = []
        while True:
            if self.pending is None:
                start = self.buf.find(bytes([START]))
                if start < 0:
                    if self.buf:
                        out.append(("junk", bytes(self.buf)))
                    self.buf.clear()
                    break
                if start > 0:
                    out.append(("junk", bytes(self.buf[:start])))
                    del self.buf[:start]
                if len(self.buf) < HEADER_SIZE:
                    break
                h = Header.unpack(bytes(self.buf[:HEADER_SIZE]))
                if h is None:
                    out.append(("junk", bytes(self.buf[:1])))
                    del self.buf[:1]
                    continue
                del self.buf[:HEADER_SIZE]
                if h.action == DATA:
                    self.pending = h
                else:
                    out.append(("frame", h, b""))
                    continue
            h = self.pending
            if len(self.buf) < h.payload_length:
                break
            payload = bytes(self.buf[:h.payload_length])
            del self.buf[:h.payload_length]
            self.pending = None
            out.append(("frame", h, payload))
        return out


def qcompress(raw):
    return struct.pack(">I", len(raw)) + zlib.compress(raw)


def qdecompress(data):
    if len(data) < 4:
        return b""
    try:
        return zlib.decompress(data[4:])
    except zlib.error:
        return b""


def parse_start_line(text):
    """"LAT,LON,COURSE" as three signed 32-bit values."""
    values = [int(x, 0) for x in text.split(",")]
    if len(values) != 3:
        raise ValueError("start line needs LAT,LON,COURSE")
    return values


def firmware_param(text):
    """The four characters of a version such as S1.15 (dot removed) as the header's parameter."""
    chars = text.replace(".", "").encode("latin-1")[:4].ljust(4, b"0")
    return struct.unpack("<I", chars)[0]


# ---------------------------------------------------------------- personalities

class Device:
    """Common behaviour of a device talking framed messages. Subclasses answer."""

    sender = SENDER_DASH

    def __init__(self, emu, opts):
        self.emu = emu
        self.opts = opts

    # helpers
    def command(self, cmd, parameter=0, extra=0, digest=b""):
        return Frame(Header(COMMAND, cmd, self.sender, parameter, 0, 0, digest, extra))

    def data(self, kind, payload, parameter=0, extra=0):
        h = Header(DATA, kind, self.sender, parameter, device_crc(payload), len(payload), b"", extra)
        filler = bytes(DASH_FILLER) if self.sender == SENDER_DASH else b""
        return Frame(h, payload, filler)

    def on_frame(self, h, payload):
        if h.action == DATA:
            if device_crc(payload) != h.payload_crc:
                return [self.command(ASK_RESEND_PREV_PACKET, 1)]
            return self.on_data(h, payload)
        return self.on_command(h)

    def on_text(self, line):
        return []

    def on_junk(self, data):
        """Bytes outside any frame, taken line by line."""
        out = []
        for line in data.split(b"\n"):
            line = line.rstrip(b"\r")
            if line:
                out += self.on_text(line)
        return out

    def on_connect(self):
        pass

    def on_disconnect(self):
        pass

    def on_command(self, h):
        return []

    def on_data(self, h, payload):
        return [self.command(VERIFIED_OK)]


class Dash(Device):
    sender = SENDER_DASH

    def __init__(self, emu, opts):
        super().__init__(emu, opts)
        self.block_size = opts.block_size
        if opts.block:
            with open(opts.block, "rb") as f:
                block = f.read()
            self.block = bytearray(block[:DASH_BLOCK].ljust(DASH_BLOCK, b"\0"))
        else:
            self.block = bytearray(DASH_BLOCK)
            struct.pack_into("<I", self.block, 16588, EXTRA_MARKER)
        self.skin_mode = 0
        self.serial = opts.serial
        rnd = random.Random(opts.serial)
        self.hash = bytes(rnd.randrange(256) for _ in range(64))
        self.logs = [self._make_log(i) for i in range(opts.logs)]
        if getattr(opts, "dump_logs", None):
            for i, l in enumerate(self.logs):
                with open(os.path.join(opts.dump_logs, "log%d.bin" % i), "wb") as f:
                    f.write(l["bytes"])
        self.transfer = None  # (bytes, total) of the log being sent
        self.log_stop = None  # "log-stop N": a download's chunks after the Nth are never sent
        self.log_lie = 0  # "log-lie D": every chunk's end offset is told D bytes off
        self.log_total = None  # "log-total N": the size announced for a download
        self.chunks_sent = 0
        self.ref_lap = b""
        if opts.ref_lap:
            with open(opts.ref_lap, "rb") as f:
                self.ref_lap = f.read()
        self.ref_lap_error = opts.ref_lap_error
        self.start_line = parse_start_line(opts.start_line)
        self.logo = b""
        self.new_log_protocol = int(opts.firmware.replace(".", "")[-3:] or 0) > 114

    def _make_log(self, index):
        files = getattr(self.opts, "log_file", None) or []
        if index < len(files):
            # a real log: a .vlog file is already the compressed form the dash sends
            with open(files[index], "rb") as f:
                data = f.read()
        else:
            rnd = random.Random(1000 + index)
            raw = bytes(rnd.randrange(256) for _ in range(self.opts.log_size))
            data = qcompress(raw)
        start = 1700000000 + index * 3600
        fill = self.opts.log_fill
        percent = fill[index] if index < len(fill) else 10 + index
        return {"bytes": data, "percent": percent, "start": start, "end": start + 1800}

    def log_list(self):
        return b"".join(struct.pack("<BII", l["percent"], l["start"], l["end"]) for l in self.logs)

    def random_block(self, seed):
        """Takes a block of seeded random bytes (its extra-section marker kept, so
        that every byte stays as it is)."""
        rnd = random.Random(seed)
        self.block = bytearray(rnd.getrandbits(8) for _ in range(DASH_BLOCK))
        struct.pack_into("<I", self.block, 16588, EXTRA_MARKER)

    def settings_frame(self):
        """The block held now, as GetSettings is answered."""
        return self.data(ALL_DATA, bytes(self.block[:self.block_size]))

    def _chunk(self, offset):
        data, total = self.transfer
        chunk = data[offset:offset + self.opts.log_chunk]
        self.chunks_sent += 1
        parameter = offset + len(chunk) + self.log_lie if self.new_log_protocol else total
        return self.data(LOG_FILE, chunk, parameter & 0xFFFFFFFF)

    def on_command(self, h):
        c = h.kind
        if c == KEEP_ONLINE:
            return [self.command(KEEP_ONLINE, firmware_param(self.opts.firmware), 0)]
        if c == SERIAL_HASH_REQUEST:
            return [self.data(SERIAL_DATA, self.hash, self.serial, self.opts.board_rev)]
        if c == CHECK_SETTINGS_SYNC:
            same = h.payload_crc == device_crc(bytes(self.block[:self.block_size]))
            return [self.command(CHECK_SETTINGS_SYNC, 1 if same else 0, self.skin_mode)]
        if c == GET_SETTINGS:
            return [self.data(ALL_DATA, bytes(self.block[:self.block_size]))]
        if c in (ANALOG_CAL_MIN, ANALOG_CAL_MAX):
            index = (h.parameter >> 4) & 0xFF
            return [self.command(c, 3100 if c == ANALOG_CAL_MAX else 500, index)]
        if c == CHANGE_SCREEN:
            self.skin_mode = h.parameter & 0xFF
            return [self.command(VERIFIED_OK)]
        if c in (GEAR_CAL, ALL_GEARS_CAL):
            return [self.command(c, self.opts.calibration_value, h.parameter & 0xFF)]
        if SPEED_CAL_FIRST <= c <= SPEED_CAL_LAST:
            return [self.command(c, self.opts.calibration_value, c - SPEED_CAL_FIRST)]
        if c == GET_LOG_FILES_LIST:
            return [self.data(LOG_LIST, self.log_list())]
        if c == GET_LOG_FILE:
            if h.parameter >= len(self.logs):
                return [self.command(GET_LOG_FILE, 0)]
            data = self.logs[h.parameter]["bytes"]
            total = len(data) if self.log_total is None else self.log_total
            self.transfer = (data, total)
            self.chunks_sent = 0
            return [self.command(GET_LOG_FILE, total), self._chunk(0)]
        if c in (LOG_PACKET_VERIFY, LOG_PACKET_CRC_BAD):
            if self.transfer is None:
                return []
            if self.log_stop is not None and self.chunks_sent >= self.log_stop:
                return []
            if h.parameter >= self.transfer[1]:
                self.transfer = None
                return []
            return [self._chunk(h.parameter)]
        if c == CLEAR_LOGS:
            self.logs = []
            return [self.command(CLEAR_LOGS)]
        if c == GET_TRIP:
            return [self.command(GET_TRIP, self.opts.trip)]
        if c == ACCEL_CAL:
            return [self.command(ACCEL_CAL, 0xFFFE0003)]
        if c == START_LINE_CAL:
            digest = struct.pack("<iii", *self.start_line)
            return [self.command(START_LINE_CAL, 0, 0, digest)]
        if c == GET_REF_LAP:
            if self.ref_lap_error:
                return [self.data(REF_LAP, b"\x81")]
            return [self.data(REF_LAP, qcompress(self.ref_lap) if self.ref_lap else b"\0")]
        if c == ERASE_REF_LAP:
            self.ref_lap = b""
            return [self.command(VERIFIED_OK)]
        if c == REMOVE_USER_LOGO:
            self.logo = b""
            return [self.command(VERIFIED_OK)]
        if c == GET_ADC_RAW:
            return [self.data(DASH_ADC_RAW, struct.pack("<6H5I", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11))]
        if c == PREPARE_TO_FLASH:
            return self.emu.enter_boot_loader(h.parameter)
        if c in NOT_AWAITED:
            return []
        return [self.command(VERIFIED_OK)]

    def on_data(self, h, payload):
        kind = h.kind
        if kind == REF_LAP:
            self.ref_lap = qdecompress(payload)
            return [self.command(VERIFIED_OK)]
        if kind == USER_LOGO:
            self.logo = payload
            return [self.command(VERIFIED_OK)]
        try:
            raw = gzip.decompress(payload)
        except (OSError, EOFError, zlib.error):
            self.emu.info("data type %d: payload is not gzip" % kind)
            return [self.command(ASK_RESEND_PREV_PACKET, 2)]
        if kind == ALL_DATA:
            if len(raw) not in (DASH_BLOCK, DASH_OLD_BLOCK):
                return [self.command(ASK_RESEND_PREV_PACKET, 2)]
            self.block[:len(raw)] = raw
        elif kind in DASH_SECTIONS:
            offset, size = DASH_SECTIONS[kind]
            if len(raw) != size:
                return [self.command(ASK_RESEND_PREV_PACKET, 2)]
            self.block[offset:offset + size] = raw
        else:
            self.emu.info("data type %d stored nowhere" % kind)
        self.emu.save_block(self.block)
        return [self.command(VERIFIED_OK)]


class Pdm(Device):
    sender = SENDER_PDM

    def __init__(self, emu, opts):
        super().__init__(emu, opts)
        if opts.block:
            with open(opts.block, "rb") as f:
                self.block = bytearray(f.read()[:PDM_BLOCK].ljust(PDM_BLOCK, b"\0"))
        else:
            self.block = bytearray(PDM_BLOCK)
            struct.pack_into("<I", self.block, 4, opts.serial)
            if opts.pdm_password:
                self.block[19] |= 0x80
                self.block[20:84] = hashlib.sha512(opts.pdm_password.encode("utf-8")).digest()
            struct.pack_into("<I", self.block, 0, device_crc(bytes(self.block[4:])))
        self.live_size = opts.live_size
        self.live_on = False
        self.live_asked = False      # the program's last start/stop request
        self.live_blocked = False    # "live off": requests ignored, no blocks
        self.live_count = 0
        self.live_chain = 0          # ticks of an older run stop

    def random_block(self, seed):
        """Takes a block of seeded random bytes (no password, its CRC right)."""
        rnd = random.Random(seed)
        self.block = bytearray(rnd.getrandbits(8) for _ in range(PDM_BLOCK))
        self.block[19] &= 0x7F
        self.block[20:84] = bytes(64)
        struct.pack_into("<I", self.block, 0, device_crc(bytes(self.block[4:])))

    def settings_frame(self):
        """The block held now, as GetSettings is answered."""
        return self.data(PDM_SETTINGS, bytes(self.block))

    def password_ok(self, h):
        if not self.block[19] & 0x80:
            return True
        return h.digest == bytes(self.block[20:84])

    def on_disconnect(self):
        self.live_on = False
        self.live_asked = False

    def live_payload(self):
        self.live_count += 1
        p = bytearray(max(self.live_size, 400))
        struct.pack_into("<IhhHHI", p, 0, self.opts.serial, 35, 41, 1234 + self.live_count % 100, 13800, 0x5)
        struct.pack_into("<III", p, 64, 0x3, 0, 0)
        struct.pack_into("<H", p, 108, 250)
        struct.pack_into("<I", p, 272, 0x1)
        return bytes(p[:self.live_size])

    def on_command(self, h):
        c = h.kind
        if c == KEEP_ONLINE:
            return [self.command(KEEP_ONLINE, firmware_param(self.opts.firmware), self.opts.board_rev)]
        if c == DEVICE_SERIAL_NUM:
            return [self.command(DEVICE_SERIAL_NUM, self.opts.serial)]
        if c == CHECK_PDM_SETTINGS_SYNC:
            same = h.payload_crc == device_crc(bytes(self.block))
            return [self.command(CHECK_PDM_SETTINGS_SYNC, 1 if same else 0, 1)]
        if c == GET_SETTINGS:
            if not self.password_ok(h):
                return [self.command(SETTINGS_PASSWORD_BAD, 0)]
            return [self.data(PDM_SETTINGS, bytes(self.block))]
        if c == PDM_REALTIME_LOOP:
            # under "live off" the request is lost, as by a device that never got it
            if not self.live_blocked:
                self.live_asked = h.parameter != 0
                self.set_live(self.live_asked)
            return []
        if c in (PDM_READ_BOARD_INFO, GET_BOARD_INFO):
            return [self.data(BOARD_INFO, bytes(range(64)))]
        if c == PDM_READ_ADC_RAW:
            return [self.data(PDM_ADC_RAW, struct.pack("<24H", *range(100, 124)))]
        if c == PREPARE_TO_FLASH:
            return self.emu.enter_boot_loader(h.parameter)
        if c in NOT_AWAITED:
            return []
        return [self.command(VERIFIED_OK)]

    def set_live(self, on):
        was = self.live_on
        self.live_on = on
        if on and not was:
            self.live_chain += 1
            chain = self.live_chain
            self.emu.schedule(0, lambda: self.live_tick(chain))

    def block_live(self, blocked):
        """"live off": stop the blocks and ignore start and stop requests, link
        kept up; "live on": answer again, and resume when the program had asked
        for the blocks before "live off"."""
        self.live_blocked = blocked
        self.set_live(self.live_asked and not blocked)

    def live_tick(self, chain):
        if not self.live_on or chain != self.live_chain or not self.emu.connected():
            return
        self.emu.send([self.data(PDM_LIVE, self.live_payload())])
        self.emu.schedule(self.opts.live_interval / 1000.0, lambda: self.live_tick(chain))

    def on_data(self, h, payload):
        if h.kind not in (PDM_SETTINGS, PDM_DEFAULT_SETTINGS):
            return [self.command(VERIFIED_OK)]
        if not self.password_ok(h):
            return [self.command(SETTINGS_PASSWORD_BAD, 1)]
        try:
            raw = gzip.decompress(payload)
        except (OSError, EOFError, zlib.error):
            return [self.command(ASK_RESEND_PREV_PACKET, 2)]
        if len(raw) != PDM_BLOCK or struct.unpack_from("<I", raw, 0)[0] != device_crc(raw[4:]):
            self.emu.info("PDM block refused: %d bytes or bad CRC" % len(raw))
            return [self.command(ASK_RESEND_PREV_PACKET, 3)]
        self.block[:] = raw
        self.emu.save_block(self.block)
        return [self.command(VERIFIED_OK)]


# ---------------------------------------------------------------- boot loaders

class FlashFaults:
    """Behaviours of the boot loaders, each armed for one packet number k:

        timeout:K[:N]   answer packet K with a time-out, N times in a row (1)
        badcrc:K        answer packet K once as if its CRC were bad
        error:K:ARG     answer packet K with an error: dash "ERROR:ARG", PDM ErrorMessage code ARG
        abort:K         the PDM answers packet K with FlashingAbort
        silence:K       say nothing more from packet K on
    """

    def __init__(self):
        self.items = []

    def add(self, spec):
        parts = spec.split(":", 2)
        kind = parts[0]
        if kind not in ("timeout", "badcrc", "error", "abort", "silence"):
            raise ValueError(spec)
        k = int(parts[1]) if len(parts) > 1 and parts[1] else 0
        arg = parts[2] if len(parts) > 2 else ""
        left = int(arg) if kind == "timeout" and arg else 1
        self.items.append([kind, k, arg, left])

    def take(self, n):
        for f in self.items:
            if f[0] == "silence" and n >= f[1]:
                return "silence", ""
            if f[1] == n and f[3] > 0:
                f[3] -= 1
                return f[0], f[2]
        return None, ""


class ImageReceiver:
    """Reassembles an image from the program's numbered packets. Its own idea of the
    geometry (from the announced size) and both CRCs decide whether a packet is good."""

    def __init__(self, size, geometry):
        self.head, self.psize, self.half = geometry
        self.size = size
        self.count = -(-(size - self.head) // self.psize) if size > self.head else 0
        self.image = bytearray(size)
        self.expected = 0
        self.buf = bytearray()
        self.packets = 0

    def data_length(self, n):
        return min(self.psize, self.size - self.head - n * self.psize)

    def store(self, n, data, head):
        offset = self.head + n * self.psize
        self.image[offset:offset + len(data)] = data
        if n == 0:
            self.image[:self.head] = head
        self.expected = n + 1

    def done(self):
        return self.expected >= self.count

    def feed(self, data):
        """("frame", header) for a frame met between packets; ("packet", n, data, head,
        problem) for each whole packet, problem empty when it is good."""
        self.buf += data
        out = []
        while self.buf:
            if len(self.buf) >= HEADER_SIZE and self.buf[0] == START:
                h = Header.unpack(bytes(self.buf[:HEADER_SIZE]))
                if h is not None and h.action == COMMAND:
                    del self.buf[:HEADER_SIZE]
                    out.append(("frame", h))
                    continue
            off = self.head if self.expected == 0 else 0
            if len(self.buf) < off + PACKET_HEADER:
                break
            n, dlen, first, whole = struct.unpack_from("<iiII", self.buf, off)
            if dlen <= 0 or dlen > self.psize:
                out.append(("packet", n, b"", b"", "data length %d" % dlen))
                self.buf.clear()
                break
            if len(self.buf) < off + PACKET_HEADER + dlen:
                break
            head = bytes(self.buf[:off])
            body = bytes(self.buf[off + PACKET_HEADER:off + PACKET_HEADER + dlen])
            del self.buf[:off + PACKET_HEADER + dlen]
            self.packets += 1
            problem = ""
            want_first = device_crc(body[:self.half]) if dlen > self.half else 0
            if n != self.expected:
                problem = "number %d, expected %d" % (n, self.expected)
            elif dlen != self.data_length(n):
                problem = "data length %d, expected %d" % (dlen, self.data_length(n))
            elif first != want_first:
                problem = "first-half CRC %08x, expected %08x" % (first, want_first)
            elif whole != device_crc(body):
                problem = "data CRC %08x, expected %08x" % (whole, device_crc(body))
            out.append(("packet", n, body, head, problem))
        return out


class BootLoader(Device):
    """What both boot loaders share: once the image size is known every byte is packet
    data (frames met between packets are still read); the behaviours armed with
    --flash-fault; back to the normal device after the last packet or an error."""

    geometry = DASH_GEOMETRY

    def __init__(self, emu, opts, normal):
        super().__init__(emu, opts)
        self.normal = normal
        self.receiver = None
        self.raw_mode = False
        self.silenced = False

    def begin_image(self, size):
        self.receiver = ImageReceiver(size, self.geometry)
        self.raw_mode = True
        self.emu.info("boot loader: image of %d bytes in %d packets" % (size, self.receiver.count))

    def on_raw(self, data):
        out = []
        for ev in self.receiver.feed(data):
            if ev[0] == "frame":
                self.emu.log_frame(ev[1], b"")
                out += self.on_command(ev[1])
                continue
            _, n, body, head, problem = ev
            expected = self.receiver.expected
            kind, arg = self.emu.flash_faults.take(expected)
            self.emu.log.write("RX-PACKET n=%d len=%d%s %s%s\n" % (
                n, len(body), " head=%d" % len(head) if head else "", problem or "ok",
                " fault=" + kind if kind else ""))
            if kind == "silence":
                self.silenced = True
            if self.silenced:
                continue
            if kind == "timeout":
                out += self.reply_timeout(expected)
            elif kind == "badcrc" or problem:
                out += self.reply_badcrc(expected)
            elif kind in ("error", "abort"):
                out += self.reply_error(kind, arg)
                self.leave(False)
                break
            else:
                self.receiver.store(n, body, head)
                last = self.receiver.done()
                out += self.reply_ok(n, last)
                if last:
                    self.leave(True)
                    break
        return out

    def leave(self, success):
        """The device restarts: with the new image after a success, else as it was."""
        if success:
            self.opts.firmware = self.opts.new_firmware
            if self.opts.save_image:
                with open(self.opts.save_image, "wb") as f:
                    f.write(bytes(self.receiver.image))
        self.emu.info("boot loader: %s, back as the device with firmware %s" % (
            "image written" if success else "flash failed", self.opts.firmware))
        self.emu.device = self.normal

    def on_disconnect(self):
        if self.receiver is not None:
            self.receiver.buf.clear()


class DashBoot(BootLoader):
    sender = SENDER_DASH_BOOT
    geometry = DASH_GEOMETRY

    def __init__(self, emu, opts, normal):
        super().__init__(emu, opts, normal)
        self.text = b""

    def start(self):
        self.emu.schedule(0.1, lambda: self.say(b"bootloader:" + self.normal.hash.hex().encode()))
        return [b"2BOOT:\r\n"]

    def say(self, text):
        if not self.silenced and self.emu.device is self:
            self.emu.send([text + b"\r\n"])

    def on_junk(self, data):
        # The boot loader reads up to CR LF: the length byte before it may be any value.
        self.text += data
        out = []
        while b"\r\n" in self.text:
            line, self.text = self.text.split(b"\r\n", 1)
            out += self.on_text(line)
        return out

    def on_text(self, line):
        if line.startswith(b"CONNECT"):
            if line != b"CONNECT\x07":
                self.emu.info("dash boot loader: bad CONNECT line %r" % line)
                return [b"ERROR:FORMAT\r\n"]
            return [b"BOOT:" + self.opts.firmware.encode() + b"\r\n"]
        if b"FLASH" in line:
            text, length = line[:-1], line[-1:]
            digits = text[:-5]
            if not text.endswith(b"FLASH") or not digits.isdigit() or length != bytes([len(text)]):
                self.emu.info("dash boot loader: bad FLASH line %r" % line)
                return [b"ERROR:FORMAT\r\n"]
            size = int(digits)
            if size <= DASH_GEOMETRY[0]:
                return [b"ERROR:SIZE\r\n"]
            self.begin_image(size)
            if self.opts.boot == "old":
                self.emu.schedule(self.opts.old_boot_wait, self.first_timeout)
                return []
            return [b"FLASHREADY:\r\n"]
        self.emu.info("dash boot loader: unknown line %r" % line)
        return []

    def first_timeout(self):
        # The older boot loader never says FLASHREADY: after a while it asks for packet 0,
        # and again after each further wait until a packet comes.
        if self.receiver.packets == 0 and self.emu.device is self and not self.silenced:
            self.say(b"TIMEOUT:0")
            self.emu.schedule(self.opts.old_boot_wait, self.first_timeout)

    def on_connect(self):
        # After the program's reconnect the boot loader, still waiting, asks again.
        if self.raw_mode:
            self.emu.schedule(0.1, lambda: self.say(b"TIMEOUT:%d" % self.receiver.expected))

    def reply_timeout(self, n):
        return [b"TIMEOUT:%d\r\n" % n]

    def reply_badcrc(self, n):
        return [b"BADCRC:%d\r\n" % n]

    def reply_error(self, kind, arg):
        return [b"ERROR:" + (arg or "ABORT").encode() + b"\r\n"]

    def reply_ok(self, n, last):
        return [(b"" if last else b"W:\r\n") + b"DONE:%d\r\n" % n]


class PdmBoot(BootLoader):
    sender = SENDER_PDM_BOOT
    geometry = PDM_GEOMETRY

    def start(self):
        return []

    def on_command(self, h):
        c = h.kind
        if c == KEEP_ONLINE:
            return [self.command(KEEP_ONLINE, firmware_param(self.opts.firmware), self.opts.board_rev)]
        if c == DEVICE_SERIAL_NUM:
            return [self.command(DEVICE_SERIAL_NUM, self.opts.serial)]
        if c == PREPARE_TO_FLASH and not self.raw_mode:
            if h.parameter <= PDM_GEOMETRY[0]:
                return [self.command(ERROR_MESSAGE, 0, 0)]
            self.begin_image(h.parameter)
            return [self.command(READY_TO_FLASH, h.parameter)]
        return []

    def reply_timeout(self, n):
        return [self.command(FLASH_PACKET_TIMEOUT, n)]

    def reply_badcrc(self, n):
        return [self.command(FLASH_PACKET_BAD_CRC, n)]

    def reply_error(self, kind, arg):
        if kind == "abort":
            return [self.command(FLASHING_ABORT, 0)]
        return [self.command(ERROR_MESSAGE, 0, int(arg or 0))]

    def reply_ok(self, n, last):
        return [self.command(FLASH_PACKET_VERIFY, n)]


PERSONALITIES = {"dash": Dash, "pdm": Pdm}


# ---------------------------------------------------------------- the server

class Emulator:
    def __init__(self, opts):
        self.opts = opts
        self.sel = selectors.DefaultSelector()
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", opts.port))
        self.listener.listen(4)
        self.listener.setblocking(False)
        self.sel.register(self.listener, selectors.EVENT_READ, "accept")
        self.conn = None
        self.reader = StreamReader()
        self.outq = []          # [(not_before, bytes)]
        self.rate = None        # bytes per second the device sends at most (a weak link), None: no limit
        self.rate_next = 0.0    # when the next piece may go while the rate is limited
        self.rate_head_sent = 0  # bytes of the first queued item already sent at the rate
        self.segments = None    # (bytes, gap in s) while segments are sent with pauses, None: off
        self.timers = []        # heap of (due, seq, callback)
        self.late_until = 0.0   # a late frame is held until then (chatter meanwhile)
        self.seq = 0
        self.faults = []        # [name, filter, count]
        self.text_splits = []   # [at, prefix, count, gap, next sweep position]
        self.held = None        # first frame of a "pair" fault, waiting for the second
        self.silent = opts.silent
        self.trickle = None     # (interval in s, kind) while trickling
        self.trickle_gen = 0    # bumped on every change: an older tick chain stops
        self.trickle_pos = 0    # bytes of the trickle written on this connection
        self.trickle_rng = random.Random(50)
        self.resend = [0, 0]    # remaining count, parameter
        self.resend_only = None # parameter of the AskResendPrevPacket every frame is answered with
        self.running = True
        self.log = open(opts.log, "a", buffering=1) if opts.log else sys.stderr
        self.device = PERSONALITIES[opts.mode](self, opts)
        self.flash_faults = FlashFaults()
        for spec in opts.flash_fault:
            self.flash_faults.add(spec)
        for spec in opts.fault:
            self.control("fault " + spec.replace(":", " "))
        for spec in opts.split_text:
            self.control("split-text " + spec.replace(":", " "))
        if opts.trickle:
            self.control("trickle " + opts.trickle.replace(":", " "))
        if opts.rate:
            self.control("rate %d" % opts.rate)
        if opts.segments:
            self.control("segments " + opts.segments.replace(":", " "))

    # ---- output helpers
    def info(self, text):
        sys.stderr.write("emulator: %s\n" % text)
        sys.stderr.flush()

    def connected(self):
        return self.conn is not None

    def save_block(self, block):
        if self.opts.save_block:
            tmp = self.opts.save_block + ".tmp"
            with open(tmp, "wb") as f:
                f.write(block)
            os.replace(tmp, self.opts.save_block)

    def enter_boot_loader(self, size):
        """PrepareToFlash: the device restarts into its boot loader (--boot none: it does not)."""
        self.info("PrepareToFlash %d bytes" % size)
        if self.opts.boot == "none" or isinstance(self.device, BootLoader):
            return []
        normal = self.device
        self.device = (DashBoot if isinstance(normal, Dash) else PdmBoot)(self, self.opts, normal)
        return self.device.start()

    def log_frame(self, h, payload):
        self.log.write("RX a=%d t=%d s=%d p=%d crc=%08x len=%d x=%d ms=%d H=%s P=%s\n" % (
            h.action, h.kind, h.sender, h.parameter, h.payload_crc, h.payload_length, h.extra,
            int(time.monotonic() * 1000), h.raw.hex(), payload.hex()))

    def schedule(self, delay, callback):
        self.seq += 1
        heapq.heappush(self.timers, (time.monotonic() + delay, self.seq, callback))

    def _take_fault(self, frame):
        for f in self.faults:
            if f[2] > 0 and frame.matches(f[1]):
                f[2] -= 1
                name = f[0]
                self.faults = [x for x in self.faults if x[2] > 0]
                return name
        return None

    def _text_cuts(self, text):
        """Where an armed split-text fault cuts this text write (empty: sent whole)."""
        for f in self.text_splits:
            at, prefix, count, gap, sweep = f
            if count <= 0 or (prefix != "any" and not text.startswith(prefix.encode())):
                continue
            f[2] -= 1
            self.text_splits = [x for x in self.text_splits if x[2] > 0]
            if at == "each":
                return list(range(1, len(text))), gap
            if at == "sweep":
                f[4] += 1
                return ([sweep] if 0 < sweep < len(text) else []), gap
            return ([int(at)] if 0 < int(at) < len(text) else []), gap
        return [], 0

    def _trickle_bytes(self):
        """The next piece of the trickle on this connection."""
        kind = self.trickle[1]
        pos = self.trickle_pos
        self.trickle_pos += 1
        if kind == "random":
            return bytes([self.trickle_rng.randrange(256)])
        if kind == "keep-online":
            frame = self.device.command(KEEP_ONLINE, firmware_param(self.opts.firmware), self.opts.board_rev)
            wire = frame.header.pack()
            return wire[pos % len(wire):pos % len(wire) + 1]
        # payload: a log list announced whole, its records never ending
        if pos == 0:
            frame = self.device.data(LOG_LIST, bytes(9 * 7000))
            return frame.header.pack() + frame.filler
        return b"\x01"

    def _trickle_tick(self, gen):
        if self.trickle is None or gen != self.trickle_gen:
            return
        if self.conn is not None:
            self.outq.append((time.monotonic(), self._trickle_bytes()))
        self.schedule(self.trickle[0], lambda: self._trickle_tick(gen))

    def send(self, frames):
        """Queues frames for writing, applying the pending faults."""
        if self.silent or self.trickle is not None or self.conn is None:
            return
        now = time.monotonic()
        last = self.outq[-1][0] if self.outq else now
        pair, self.held = self.held, None
        for frame in frames:
            if isinstance(frame, (bytes, bytearray)):
                # boot-loader text, whole or in pieces written apart
                text = bytes(frame)
                cuts, gap = self._text_cuts(text)
                begin = 0
                for cut in cuts + [len(text)]:
                    if begin > 0:
                        last = max(last, now) + gap
                    self.outq.append((last, text[begin:cut]))
                    begin = cut
                self.info("TX-TEXT %r%s" % (text, " split=%d" % len(cuts) if cuts else ""))
                continue
            fault = self._take_fault(frame)
            header = bytearray(frame.header.pack())
            payload = bytearray(frame.payload)
            if fault == "bad-header-crc":
                header[86] ^= 0x5A
            elif fault == "bad-payload-crc" and payload:
                payload[len(payload) // 2] ^= 0x01
            elif fault == "bad-payload-crc":
                header[8] ^= 0x01
                struct.pack_into("<I", header, 84, device_crc(bytes(header[:84])))
            wire = bytes(header) + frame.filler + bytes(payload)
            if pair is not None:
                self.outq.append((last, pair + wire))
                pair = None
                continue
            if fault == "garbage":
                self.outq.append((last, b"\x01\x02zz\x68\x68\x10" + wire))
            elif fault and fault.startswith("split") and fault[5:].isdigit():
                gap = int(fault[5:]) / 1000.0
                self.outq.append((last, wire[:40]))
                last = max(last, now) + gap
                self.outq.append((last, wire[40:]))
            elif fault == "pair":
                pair = wire
            elif fault and fault.startswith("late") and fault[4:].isdigit():
                delay = int(fault[4:]) / 1000.0
                conn = self.conn
                self.schedule(delay, lambda w=wire, c=conn: self._send_late(w, c))
                self.late_until = max(self.late_until, now + delay)
                self.schedule(1.0, self._chatter)
                self.info("late frame t=%d by %d ms" % (frame.header.kind, int(delay * 1000)))
            elif fault == "drop":
                self.info("dropped frame t=%d" % frame.header.kind)
            elif fault == "stall":
                cut = HEADER_SIZE + len(frame.filler) + len(payload) // 2
                self.outq.append((last, wire[:cut]))
                self.info("stalled frame t=%d after %d bytes" % (frame.header.kind, cut))
            else:
                self.outq.append((last, wire))
            self.info("TX a=%d t=%d p=%d len=%d%s" % (frame.header.action, frame.header.kind,
                      frame.header.parameter, len(frame.payload), " fault=" + fault if fault else ""))
        if pair is not None:
            # The second frame of the pair has not come yet: hold the first one a while.
            self.held = pair
            self.schedule(0.2, self._release_held)

    def _send_late(self, wire, conn):
        if self.conn is not None and self.conn is conn and not self.silent:
            self.outq.append((time.monotonic(), wire))
            self.info("late frame sent t=%d" % wire[2])

    def _chatter(self):
        """While a late frame is held: an unasked VerifiedOk every second."""
        if self.conn is None or time.monotonic() >= self.late_until - 0.5:
            return
        self.send([self.device.command(VERIFIED_OK)])
        self.schedule(1.0, self._chatter)

    def _release_held(self):
        if self.held is not None and self.conn is not None:
            self.outq.append((time.monotonic(), self.held))
        self.held = None

    def flush_out(self):
        now = time.monotonic()
        while self.outq and self.outq[0][0] <= now and self.conn is not None:
            if self.segments:
                # Full-size segments with pauses: what is due, up to a segment, at once.
                if now < self.rate_next:
                    return
                size, gap = self.segments
                data = b""
                while self.outq and self.outq[0][0] <= now and len(data) < size:
                    due, item = self.outq[0]
                    take = size - len(data)
                    if len(item) > take:
                        self.outq[0] = (due, item[take:])
                        item = item[:take]
                    else:
                        self.outq.pop(0)
                    data += item
                self.rate_next = now + gap
            elif self.rate:
                # A weak link: a steady stream of small pieces, one every RATE_STEP. A
                # frame's header goes in one piece, as one segment of a real link carries
                # it: split into pieces a step apart, a header would be cut by the
                # program's header gap whenever this process is a little late.
                if now < self.rate_next:
                    return
                due, data = self.outq[0]
                piece = max(1, int(self.rate * RATE_STEP))
                if self.rate_head_sent < HEADER_SIZE:
                    piece = max(piece, HEADER_SIZE - self.rate_head_sent)
                if len(data) > piece:
                    self.outq[0] = (due, data[piece:])
                    data = data[:piece]
                    self.rate_head_sent += piece
                else:
                    self.outq.pop(0)
                    self.rate_head_sent = 0
                self.rate_next = max(self.rate_next, now - RATE_STEP) + len(data) / self.rate
            else:
                _, data = self.outq.pop(0)
            try:
                self.conn.sendall(data)
            except OSError as e:
                self.info("write failed: %s" % e)
                self.drop(False)

    # ---- connection
    def accept(self):
        conn, _ = self.listener.accept()
        if self.conn is not None and self._alive(self.conn):
            conn.close()  # one program at a time
            return
        self.drop(False)  # the program dropped the old connection and came back
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        conn.setblocking(False)
        self.conn = conn
        self.reader = StreamReader()
        self.outq = []
        self.rate_head_sent = 0
        self.held = None
        self.trickle_pos = 0
        self.sel.register(conn, selectors.EVENT_READ, "conn")
        self.info("connected")
        self.device.on_connect()

    @staticmethod
    def _alive(conn):
        try:
            return conn.recv(1, socket.MSG_PEEK) != b""
        except BlockingIOError:
            return True
        except OSError:
            return False

    def drop(self, abrupt):
        if self.conn is None:
            return
        self.sel.unregister(self.conn)
        if abrupt:
            self.conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.conn.close()
        self.conn = None
        self.outq = []
        self.rate_head_sent = 0
        self.device.on_disconnect()
        self.info("connection closed%s" % (" (abrupt)" if abrupt else ""))

    def receive(self):
        try:
            data = self.conn.recv(65536)
        except OSError:
            data = b""
        if not data:
            self.drop(False)
            return
        if getattr(self.device, "raw_mode", False):
            self.send(self.device.on_raw(data))
            return
        for item in self.reader.feed(data):
            if item[0] == "junk":
                self.log.write("RX-TEXT %s\n" % item[1].hex())
                self.send(self.device.on_junk(item[1]))
                continue
            _, h, payload = item
            self.log_frame(h, payload)
            awaited = h.action == DATA or h.kind not in NOT_AWAITED
            if self.resend_only is not None:
                self.send([self.device.command(ASK_RESEND_PREV_PACKET, self.resend_only)])
                continue
            if awaited and self.resend[0] > 0:
                self.resend[0] -= 1
                self.send([self.device.command(ASK_RESEND_PREV_PACKET, self.resend[1])])
                continue
            self.send(self.device.on_frame(h, payload))

    # ---- control
    def control(self, line):
        words = line.split()
        if not words:
            return
        cmd = words[0]
        try:
            if cmd == "fault":
                flt = words[2] if len(words) > 2 else "any"
                count = int(words[3]) if len(words) > 3 else 1
                self.faults.append([words[1], flt, count])
            elif cmd == "close":
                self.drop(True)
            elif cmd == "silence":
                self.silent = len(words) < 2 or words[1] == "on"
                if self.silent:
                    self.outq = []
                    self.rate_head_sent = 0
            elif cmd == "trickle":
                self.trickle_gen += 1
                if words[1] == "off":
                    self.trickle = None
                else:
                    if words[2] not in ("random", "keep-online", "payload"):
                        raise ValueError(words[2])
                    self.trickle = (int(words[1]) / 1000.0, words[2])
                    self.outq = []
                    self.rate_head_sent = 0
                    gen = self.trickle_gen
                    self.schedule(self.trickle[0], lambda: self._trickle_tick(gen))
            elif cmd == "rate":
                self.rate = None if words[1] == "off" else float(int(words[1]))
                if self.rate is not None and self.rate <= 0:
                    raise ValueError(words[1])
            elif cmd == "resend":
                self.resend = [int(words[1]), int(words[2])]
            elif cmd == "resend-only":
                self.resend_only = None if words[1] == "off" else int(words[1])
            elif cmd == "segments":
                if words[1] == "off":
                    self.segments = None
                else:
                    size, gap = int(words[1]), int(words[2]) / 1000.0
                    if size <= 0 or gap < 0:
                        raise ValueError(line)
                    self.segments = (size, gap)
            elif cmd == "send" and words[1] == "cmd":
                extra = int(words[4], 0) if len(words) > 4 else 0
                self.send([self.device.command(int(words[2], 0), int(words[3], 0), extra)])
            elif cmd == "send" and words[1] == "text":
                self.send([line.split(None, 2)[2].encode() + b"\r\n"])
            elif cmd == "split-text":
                at = words[1]
                if at not in ("each", "sweep"):
                    int(at)
                prefix = words[2] if len(words) > 2 else "any"
                count = int(words[3]) if len(words) > 3 else 1
                gap = int(words[4]) / 1000.0 if len(words) > 4 else 0.030
                self.text_splits.append([at, prefix, count, gap, 1])
            elif cmd == "send" and words[1] == "data":
                size = int(words[3])
                self.send([self.device.data(int(words[2]), bytes(i * 7 & 0xFF for i in range(size)))])
            elif cmd == "random-block":
                self.device.random_block(int(words[1]))
            elif cmd == "send" and words[1] == "block":
                self.send([self.device.settings_frame()])
            elif cmd == "flash-fault":
                self.flash_faults.add(words[1])
            elif cmd == "live" and words[1] in ("on", "off"):
                self.device.block_live(words[1] == "off")
            elif cmd == "live":
                self.device.live_size = int(words[1])
            elif cmd == "ref-lap" and words[1] == "pad":
                # bytes after the last point, as some firmware keeps them
                self.device.ref_lap += bytes(int(words[2]))
            elif cmd == "ref-lap":
                self.device.ref_lap_error = words[1] == "error"
                if words[1] == "empty":
                    self.device.ref_lap = b""
            elif cmd == "log-stop":
                self.device.log_stop = None if words[1] == "off" else int(words[1])
            elif cmd == "log-lie":
                self.device.log_lie = 0 if words[1] == "off" else int(words[1])
            elif cmd == "log-total":
                self.device.log_total = None if words[1] == "off" else int(words[1]) & 0xFFFFFFFF
            elif cmd == "start-line":
                self.device.start_line = parse_start_line(",".join(words[1:4]))
            elif cmd == "quit":
                self.running = False
            else:
                self.info("unknown control line: %s" % line.strip())
                return
            self.info("control: %s" % line.strip())
        except (IndexError, ValueError, AttributeError):
            self.info("bad control line: %s" % line.strip())

    def run(self):
        sys.stdout.write("%d\n" % self.listener.getsockname()[1])
        sys.stdout.flush()
        stdin_open = not self.opts.no_stdin
        if stdin_open:
            os.set_blocking(sys.stdin.fileno(), False)
            self.sel.register(sys.stdin, selectors.EVENT_READ, "stdin")
        stdin_buf = b""
        while self.running:
            now = time.monotonic()
            due = [self.timers[0][0]] if self.timers else []
            if self.outq:
                paced = self.rate or self.segments
                due.append(max(self.outq[0][0], self.rate_next) if paced else self.outq[0][0])
            timeout = max(0.0, min(due) - now) if due else 0.5
            for key, _ in self.sel.select(min(timeout, 0.5)):
                if key.data == "accept":
                    self.accept()
                elif key.data == "conn" and self.conn is not None:
                    self.receive()
                elif key.data == "stdin":
                    chunk = os.read(sys.stdin.fileno(), 4096)
                    if not chunk:
                        self.sel.unregister(sys.stdin)  # stdin closed: keep serving
                        continue
                    stdin_buf += chunk
                    while b"\n" in stdin_buf:
                        line, stdin_buf = stdin_buf.split(b"\n", 1)
                        self.control(line.decode("utf-8", "replace"))
            now = time.monotonic()
            while self.timers and self.timers[0][0] <= now:
                _, _, callback = heapq.heappop(self.timers)
                callback()
            self.flush_out()
        self.drop(False)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--mode", choices=sorted(PERSONALITIES), default="dash")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--log", help="file for the received frames (default stderr)")
    ap.add_argument("--firmware", help="version text, e.g. S1.15 (dash) or P1.02 (PDM)")
    ap.add_argument("--block", help="file holding the device's settings block")
    ap.add_argument("--save-block", help="file rewritten with the block after every stored message")
    ap.add_argument("--block-size", type=int, choices=(DASH_BLOCK, DASH_OLD_BLOCK), default=DASH_BLOCK,
                    help="dash block size sent by GetSettings and used by the sync check")
    ap.add_argument("--serial", type=int, default=123456)
    ap.add_argument("--board-rev", type=int, default=2)
    ap.add_argument("--pdm-password", default="", help="settings password set on the PDM")
    ap.add_argument("--logs", type=int, default=3, help="number of log files on the dash")
    ap.add_argument("--log-size", type=int, default=20000, help="bytes of each log before compression")
    ap.add_argument("--log-chunk", type=int, default=4096)
    ap.add_argument("--log-fill", type=lambda s: [int(x) for x in s.split(",") if x != ""], default=[],
                    help="fill percent of each log in the list, e.g. 0,50 (default 10, 11, ...)")
    ap.add_argument("--log-file", action="append", default=[],
                    help="a .vlog file sent as it is for the next log of the list (log 0 first; repeatable)")
    ap.add_argument("--dump-logs", help="folder to write each log's bytes as sent (log0.bin, log1.bin, ...)")
    ap.add_argument("--ref-lap", help="file holding the reference lap record the dash keeps (uncompressed)")
    ap.add_argument("--ref-lap-error", action="store_true", help="answer GetRefLap with the error byte 0x81")
    ap.add_argument("--start-line", default="553012345,373054321,9050",
                    help="LAT,LON,COURSE of the StartLineCalibration answer (signed; degrees*1e7 + minutes*1e5, "
                         "course*100)")
    ap.add_argument("--trip", type=int, default=12345)
    ap.add_argument("--calibration-value", type=int, default=1234)
    ap.add_argument("--live-size", type=int, default=400)
    ap.add_argument("--live-interval", type=int, default=100, help="ms between live-data messages")
    ap.add_argument("--fault", action="append", default=[], help="NAME[:FILTER[:COUNT]] as on stdin")
    ap.add_argument("--split-text", action="append", default=[],
                    help="AT[:PREFIX[:COUNT[:GAP_MS]]] as the split-text control line")
    ap.add_argument("--silent", action="store_true", help="accept connections, never answer")
    ap.add_argument("--rate", type=int, help="bytes per second the device sends at most, as over a weak link")
    ap.add_argument("--trickle", help="MS:KIND as the trickle control line, from the start")
    ap.add_argument("--segments", help="SIZE:GAP_MS as the segments control line, from the start")
    ap.add_argument("--boot", choices=("new", "old", "none"), default="new",
                    help="boot loader entered on PrepareToFlash: new (says FLASHREADY), old (dash: asks for "
                         "packet 0 with TIMEOUT after --old-boot-wait), none (PrepareToFlash only logged)")
    ap.add_argument("--old-boot-wait", type=float, default=5.0, help="seconds before the old loader's TIMEOUT:0")
    ap.add_argument("--flash-fault", action="append", default=[],
                    help="timeout:K[:N] badcrc:K error:K:ARG abort:K silence:K (see FlashFaults)")
    ap.add_argument("--new-firmware", help="version after a successful flash (S1.16 / P1.03)")
    ap.add_argument("--save-image", help="file for the image the boot loader assembled")
    ap.add_argument("--no-stdin", action="store_true", help="do not read control lines")
    opts = ap.parse_args()
    if opts.firmware is None:
        opts.firmware = "S1.15" if opts.mode == "dash" else "P1.02"
    if opts.new_firmware is None:
        opts.new_firmware = "S1.16" if opts.mode == "dash" else "P1.03"
    Emulator(opts).run()


if __name__ == "__main__":
    main()
