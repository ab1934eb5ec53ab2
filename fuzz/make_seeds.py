#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (corpus/<target>/) from the replies the
unit tests play: each seed is the target's parameter bytes followed by a reply.
Run it again after changing a target's parameters or the tests' replies."""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CR = b"\r"


def bcc(body):
    x = 0
    for b in body:
        x ^= b
    return b"%02X" % x


def sealed(body, with_bcc=True):
    body = body.encode("latin-1") if isinstance(body, str) else body
    return body + (bcc(body) if with_bcc else b"**") + CR


def texts(n):
    return b"".join(b"+%03d.%06d" % (i // 1000000 % 1000, i % 1000000) for i in range(1, n + 1))


def rows(table):
    """The read and write mnemonics of a setting table, in row order."""
    source = open(os.path.join(HERE, "..", "library", "protocol", "include", "protocol", "setting_tables.h")).read()
    block = source.split("k%sSettings = " % table, 1)[1].split("});", 1)[0]
    return re.findall(r'\{"(R\w\w)", (?:"(W\w\w)"|nullptr)', block)


corpus = {}


def seed(target, name, data):
    corpus.setdefault(target, {})[name] = data


# The engines: row, target, direction, BCC flag, value, then the reply.
for table, target, value, field in (
    ("Integer", "integer_exchange_fuzz", struct.pack("<I", 1), b"00001"),
    ("Real", "real_exchange_fuzz", struct.pack("<d", 1.5), b"+001.500000"),
    ("Long", "long_exchange_fuzz", struct.pack("<i", 10000), b"+0000010000"),
):
    for row, (read, write) in enumerate(rows(table)):
        for with_bcc in (0, 1):
            seed(target, "%s-read-%d" % (read, with_bcc),
                 bytes([row, 5, 0, with_bcc]) + value + sealed(b"%EE$" + read.encode() + field, with_bcc))
            if write:
                seed(target, "%s-write-%d" % (write, with_bcc),
                     bytes([row, 5, 1, with_bcc]) + value + sealed(b"%EE$" + write.encode(), with_bcc))
    seed(target, "error-reply", bytes([0, 5, 0, 1]) + value + b"%EE!1F\r")
    seed(target, "long-error-reply", bytes([0, 5, 0, 1]) + value +
         b"%EE!G1 anything at all, longer than any normal reply 00\r")
seed("integer_exchange_fuzz", "write-reply-with-bcc", bytes([0, 1, 1, 1]) + struct.pack("<I", 1) + b"%EE$WMM56\r")

seed("dual_output_fuzz", "RMA", bytes([0, 5, 1]) + sealed("%EE$RMA-999.999999+000.000000"))
seed("dual_output_fuzz", "RMB", bytes([1, 5, 1]) + sealed("%EE$RMB+001.000000000002-002.000000000000"))
seed("dual_output_fuzz", "RMB-strobe", bytes([1, 5, 0]) + sealed("%EE$RMB+001.000000200000-002.000000000000", False))
seed("dual_output_fuzz", "error", bytes([1, 5, 1]) + b"%EE!1F\r")

# The readers: counted flag, maximum, then the bytes.
seed("reply_readers_fuzz", "cr", bytes([0, 0, 0]) + b"%EE$RMM00001**\r")
seed("reply_readers_fuzz", "cr-255", bytes([0, 0, 0]) + b"x" * 255 + CR)
seed("reply_readers_fuzz", "counted", bytes([1, 19, 0]) + sealed(b"%EE$RLC\x00\x0b\xc6\x14\x00\x00\x0d\x0d"))
seed("reply_readers_fuzz", "counted-error", bytes([1, 200, 0]) + b"%EE!1F\r")
seed("reply_readers_fuzz", "counted-cr-early", bytes([1, 8, 0]) + b"\r\r\r%EE$\r\r")

# The buffered-data reads: output, BCC, first point, span, direction, then the reply.
def buffer_params(first, n, with_bcc=1, output=0):
    return bytes([output, with_bcc]) + struct.pack("<I", first) + bytes([n - 1, 0])


for n in (1, 4, 10):
    seed("normal_read_fuzz", "points-%d" % n, buffer_params(1, n) + sealed(b"%EE$RLA" + texts(n)))
seed("normal_read_fuzz", "no-bcc", buffer_params(1, 2, 0) + sealed(b"%EE$RLA" + texts(2), False))
seed("normal_read_fuzz", "error", buffer_params(1, 2) + b"%EE!1F\r")
binary = bytes([0x00, 0x0B, 0xC6, 0x14, 0x00, 0x00, 0x0D, 0x0D, 0xFF, 0xFF, 0xFF, 0xFF])
seed("binary_read_fuzz", "cr-inside", buffer_params(1, 3) + sealed(b"%EE$RLC" + binary))
seed("binary_read_fuzz", "no-bcc", buffer_params(1, 3, 0) + sealed(b"%EE$RLC" + binary, False))
seed("binary_read_fuzz", "error", buffer_params(1, 3) + b"%EE!1F**\r")
seed("binary_read_fuzz", "error-head", buffer_params(1, 3) + b"%EE!")
for name, data, n in (("first-and-two", "+012.345678+1-2", 3), ("one", "+012.345678", 1),
                      ("eleven-digits", "+012.345678+12345678901", 2), ("stray", "+012.345678+1+2x", 3)):
    for diff in (0, 1):
        seed("rapid_read_fuzz", "%s-%d" % (name, diff), bytes([diff]) + buffer_params(1, n) +
             sealed("%EE$RLB" + data))

# Limit data: set, direction, BCC, first point, span, the texts to write, then the reply.
for s, (read, write) in enumerate((("RHZ", "WHZ"), ("RHY", "WHY"), ("RLZ", "WLZ"), ("RLY", "WLY"))):
    for n in (1, 3):
        head = bytes([s, 0, 1]) + struct.pack("<I", 1) + bytes([n - 1])
        seed("limit_data_fuzz", "%s-%d" % (read, n), head + texts(n) + sealed("%EE$" + read + texts(n).decode()))
        head = bytes([s, 1, 1]) + struct.pack("<I", 1) + bytes([n - 1])
        seed("limit_data_fuzz", "%s-%d" % (write, n), head + texts(n) + sealed("%EE$" + write))
seed("limit_data_fuzz", "read-one-long", bytes([0, 0, 1]) + struct.pack("<I", 1) + bytes([0]) + texts(1) +
     sealed("%EE$RHZ" + texts(1).decode() + "1"))

# The simulator: piece size, then request frames as the library sends them.
requests = [b"%EE#RMM1**\r", sealed("%EE#WMM100001"), b"%EE#RSP5**\r", sealed("%EE#WBS500001"),
            sealed("%EE#RLA30000100004"), sealed("%EE#WHZ00000100001+001.000000"), b"%EE$RMM1**\r",
            b"%EE#RMA5**\r", b"garbage\r%EE#RTS5**\r"]
for i, frame in enumerate(requests):
    seed("sim_request_fuzz", "frame-%d" % i, bytes([63]) + frame)
seed("sim_request_fuzz", "byte-by-byte", bytes([0]) + b"".join(requests))
seed("sim_request_fuzz", "late-rest", bytes([0x40 | 4]) + b"".join(requests[:3]))

# The recording reader: recordings as the library writes them, and lines it must refuse.
recording = (b"# zds4 link recording, format 1\n# process 4242 started 2026-12-31T13:00:00Z\n"
             b"0.000123 SIM00001 open status=0\n"
             b'0.001042 SIM00001 exchange request="%EE#RSP5**\\r" write=0 reply="%EE$RSP0000363\\r" read=0 '
             b"write_ms=0.004 first_ms=0.210 last_ms=0.250 waited_ms=0.300\n"
             b'0.009000 "with space=" exchange request="" reply="\\x00\\xFF\\t\\"" read=4 write_ms=0.000 '
             b"waited_ms=10.000\n1.500000 SIM00001 close status=0\r\n")
seed("recording_reader_fuzz", "session", recording)
for i, line in enumerate([b"1e300 SIM1 open status=0", b"1 SIM1 exchange first_ms=nan", b"1 SIM1 open status=4294967296",
                          b'1 SIM1 exchange request="\\x4"', b"1 SIM1 exchange later_key=7 reply=\"x\""]):
    seed("recording_reader_fuzz", "line-%d" % i, line + b"\n")

# The gateway's requests: each op, and what must be refused early.
for i, request in enumerate([
        b'{"op": "get", "function": "HeadSetupMode", "head": 0, "id": 1}',
        b'{"op": "set", "function": "OutTriggerDelay", "out": 1, "value": 2500}',
        b'{"op": "set", "function": "ExecMemCopy", "value": [0, 1, 0]}',
        b'{"op": "set", "function": "OutDecisionMax", "out": 0, "value": "1.5"}',
        b'{"op": "get", "function": "GetOutAll"}',
        b'{"op": "buffer", "points": 300, "form": "binary", "out": 1}',
        b'{"op": "get", "function": "HeadSetupMod"}',
        b'{"op": "get", "function": "Head\\u0000SetupMode"}',
        b'{"op": "get", "id": ' + b"[" * 20 + b"]" * 20 + b"}"]):
    seed("gateway_request_fuzz", "request-%d" % i, request)

for target, seeds in corpus.items():
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
print("\n".join("%s: %d seeds" % (t, len(s)) for t, s in sorted(corpus.items())))
