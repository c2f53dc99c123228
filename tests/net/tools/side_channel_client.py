#!/usr/bin/python3
"""Outside peers of Velamor's binary side channels, written against the wire formats only.
Each command prints one JSON object on its last line.

    side_channel_client.py beacon --port N [--count K] [--bind ADDRESSES]
        Listens on UDP port N (shared) for K discovery packets; prints their fields. With
        --bind (addresses joined by commas) one socket listens on each address, and each
        must hear K packets; the fields are the last socket's. With --seconds S each socket
        listens that long instead and its count of packets, and of packets that came
        within 5 ms of the one before (twice in one cycle), is given per address.

    side_channel_client.py progress --port N [--frames K]
        Connects to the progress relay and reads K progress frames; prints the last one
        decoded, how many entries showed an element playing and, per element guid, the
        elapsed times it showed while playing.

    side_channel_client.py feedback --port N [--frames K]
        Connects to the picture feedback relay, reads K frames and decodes their WebP
        pictures; prints the frame rate seen, the zone ids and the picture sizes.

    side_channel_client.py hostile --port N --kind KIND
        One misbehaving peer: short (a length below the header), huge (a length of
        1 GiB, then bytes), garbage, half (half a frame, then silence), idle (500
        connections that send nothing, then a reader of K frames with the given
        --header size). Prints whether the server closed the peer.

    side_channel_client.py flood --port N --peers P --declare BYTES --send BYTES
        P peers at once each declare a frame of the given length and send that many
        bytes of it, then hold on for --hold seconds; prints the bytes sent in all and
        how many peers the server closed.

    side_channel_client.py fanout --port N --readers R --frame-bytes BYTES --frames K
        R peers that never read, then one that sends K whole picture feedback frames of
        the given length (one zone id, the rest payload); prints the bytes sent and how
        many readers the server closed.
"""

import argparse
import json
import socket
import struct
import sys
import threading
import time

TIMEOUT = 60


def field(raw):
    return raw.split(b"\0", 1)[0].decode("utf-8", "replace")


def listen_for_beacons(address, port, count):
    rx = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    rx.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    rx.bind((address, port))
    rx.settimeout(TIMEOUT)
    packets = []
    while len(packets) < count:
        data, sender = rx.recvfrom(65536)
        if not data.startswith(b"vlserver"):
            continue
        packets.append((data, sender))
    rx.close()
    return packets


def count_beacons(address, port, seconds):
    rx = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    rx.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    rx.bind((address, port))
    rx.settimeout(0.2)
    count, close, last = 0, 0, None
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            data, _ = rx.recvfrom(65536)
        except socket.timeout:
            continue
        if not data.startswith(b"vlserver"):
            continue
        now = time.monotonic()
        count += 1
        if last is not None and now - last < 0.005:
            close += 1
        last = now
    rx.close()
    return {"count": count, "twice": close}


def beacon(args):
    addresses = args.bind.split(",")
    if args.seconds > 0:
        counted = {}
        threads = [threading.Thread(target=lambda a=a: counted.__setitem__(a or "*", count_beacons(a, args.port,
                                                                                                     args.seconds)))
                   for a in addresses]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        return counted
    # Every socket is bound before the first is read: each hears the same cycles.
    found = {}
    threads = [threading.Thread(target=lambda a=a: found.__setitem__(a, listen_for_beacons(a, args.port, args.count)))
               for a in addresses]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    missing = [a for a in addresses if a not in found]
    if missing:
        raise TimeoutError("no beacon heard on " + ",".join(a or "*" for a in missing))
    packets = found[addresses[-1]]
    data, sender = packets[-1]
    return {"size": len(data), "flag": data[:8].decode(), "host": field(data[8:44]), "id": field(data[44:80]),
            "port": struct.unpack("<H", data[80:82])[0], "sender": sender[0], "senderPort": sender[1],
            "count": len(packets), "sizes": sorted({len(d) for d, _ in packets})}


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise EOFError("closed")
        data += chunk
    return data


def read_frame(sock, header, limit=64 << 20):
    length = struct.unpack(">I", read_exactly(sock, 4))[0]
    if length < header or length > limit:
        raise ValueError(f"bad frame length {length}")
    return struct.pack(">I", length) + read_exactly(sock, length - 4)


def decode_progress(frame):
    zones = []
    count = struct.unpack("<i", frame[4:8])[0]
    at = 8
    for _ in range(count):
        zone_id = field(frame[at:at + 36])
        playing_index, entries = struct.unpack("<ii", frame[at + 36:at + 44])
        at += 44
        items = []
        for _ in range(entries):
            e = frame[at:at + 84]
            elapsed, total = struct.unpack("<ii", e[72:80])
            items.append({"name": field(e[0:36]), "guid": field(e[36:72]), "elapsed": elapsed, "total": total,
                          "timeBased": e[80], "playing": e[81]})
            at += 84
        zones.append({"zone": zone_id, "playingIndex": playing_index, "entries": items})
    if at != len(frame):
        raise ValueError("progress frame size disagrees with its records")
    return zones


def progress(args):
    sock = socket.create_connection(("127.0.0.1", args.port), timeout=TIMEOUT)
    frames, playing, elapsed = 0, 0, {}
    last = None
    while frames < args.frames:
        last = decode_progress(read_frame(sock, 8))
        frames += 1
        for zone in last:
            for entry in zone["entries"]:
                if entry["playing"]:
                    playing += 1
                    elapsed.setdefault(entry["guid"], []).append(entry["elapsed"])
    return {"frames": frames, "playingEntries": playing, "elapsed": {g: e[-20:] for g, e in elapsed.items()},
            "last": last}


def webp_size(payload, strip=0, centres=None):
    """Width and height of a WebP file: decoded by PIL when it is there, else read from
    the RIFF container's VP8 header. With PIL, centres gets the colour at the middle of
    each strip."""
    if payload[:4] != b"RIFF" or payload[8:12] != b"WEBP":
        raise ValueError("not a WebP file")
    if struct.unpack("<I", payload[4:8])[0] + 8 != len(payload):
        raise ValueError("RIFF size disagrees with the payload")
    try:
        from PIL import Image
        import io
        image = Image.open(io.BytesIO(payload))
        image.load()
        if centres is not None and strip > 0:
            rgb = image.convert("RGB")
            centres[:] = [list(rgb.getpixel((rgb.size[0] // 2, y + strip // 2)))
                          for y in range(0, rgb.size[1] - strip + 1, strip)]
        return image.size[0], image.size[1], "pil"
    except ImportError:
        pass
    chunk = payload[12:16]
    if chunk == b"VP8 ":
        if payload[23:26] != b"\x9d\x01\x2a":
            raise ValueError("bad VP8 key frame")
        w, h = struct.unpack("<HH", payload[26:30])
        return w & 0x3FFF, h & 0x3FFF, "header"
    if chunk == b"VP8X":
        w = int.from_bytes(payload[24:27], "little") + 1
        h = int.from_bytes(payload[27:30], "little") + 1
        return w, h, "header"
    raise ValueError(f"unexpected WebP chunk {chunk!r}")


def feedback(args):
    sock = socket.create_connection(("127.0.0.1", args.port), timeout=TIMEOUT)
    sizes, ids, heights, decoder = set(), None, set(), None
    frames, first, last, payload_bytes = 0, None, None, 0
    while frames < args.frames:
        frame = read_frame(sock, 28)
        length, stamp, payload_length, strip, a, b = struct.unpack(">IqiiIi", frame[:28])
        if 28 + 36 * (a + b) + payload_length != length:
            raise ValueError("feedback frame fields disagree with its length")
        names = [field(frame[28 + 36 * i:64 + 36 * i]) for i in range(a + b)]
        payload = frame[28 + 36 * (a + b):]
        centres = []
        w, h, decoder = webp_size(payload, strip, centres)
        sizes.add((w, h))
        heights.add(strip)
        ids = {"realTime": names[:a], "preCompilation": names[a:]}
        now = time.monotonic()
        first = first or now
        last = now
        frames += 1
        payload_bytes += len(payload)
    rate = (frames - 1) / (last - first) if last > first else 0
    return {"frames": frames, "rate": rate, "sizes": sorted(sizes), "strips": sorted(heights), "ids": ids,
            "decoder": decoder, "meanPayload": payload_bytes // max(frames, 1), "centres": centres}


def closed_by_peer(sock, wait=TIMEOUT):
    sock.settimeout(wait)
    try:
        while True:
            data = sock.recv(65536)
            if not data:
                return True
    except (ConnectionResetError, BrokenPipeError):
        return True
    except socket.timeout:
        return False


def hostile(args):
    connect = lambda: socket.create_connection(("127.0.0.1", args.port), timeout=TIMEOUT)
    if args.kind == "idle":
        socks = []
        for _ in range(500):
            try:
                socks.append(connect())
            except OSError:
                break
        # With the idle crowd still there, a reader must still be served.
        reader = connect()
        for _ in range(args.frames):
            read_frame(reader, args.header)
        still_open = sum(1 for s in socks if not closed_by_peer(s, 0.01))
        return {"connected": len(socks), "stillOpen": still_open, "framesRead": args.frames}
    sock = connect()
    try:
        if args.kind == "short":
            sock.sendall(struct.pack(">I", 3) + b"\0" * 16)
        elif args.kind == "huge":
            sock.sendall(struct.pack(">I", 1 << 30))
            try:
                sock.sendall(b"x" * (1 << 20))
            except OSError:
                pass
        elif args.kind == "garbage":
            sock.sendall(b"GET / HTTP/1.1\r\nHost: velamor\r\n\r\n")
        elif args.kind == "half":
            sock.sendall(struct.pack(">I", 200) + b"\0" * 50)
    except OSError:
        return {"closed": True}
    return {"closed": closed_by_peer(sock)}


def send_some(sock, data, deadline):
    """Sends what the peer takes before the deadline; returns the bytes sent."""
    sent = 0
    view = memoryview(data)
    sock.settimeout(1)
    while sent < len(data) and time.monotonic() < deadline:
        try:
            sent += sock.send(view[sent:sent + (1 << 20)])
        except socket.timeout:
            continue
        except OSError:
            break
    return sent


def count_closed(socks):
    return sum(1 for s in socks if closed_by_peer(s, 0.05))


def flood(args):
    socks = [socket.create_connection(("127.0.0.1", args.port), timeout=TIMEOUT) for _ in range(args.peers)]
    body = struct.pack(">I", args.declare) + b"\x5a" * (args.send - 4)
    deadline = time.monotonic() + 60
    sent = [0] * len(socks)
    threads = [threading.Thread(target=lambda i=i: sent.__setitem__(i, send_some(socks[i], body, deadline)))
               for i in range(len(socks))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    time.sleep(args.hold)
    return {"sent": sum(sent), "closed": count_closed(socks)}


def fanout(args):
    readers = []
    for _ in range(args.readers):
        r = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        r.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        r.settimeout(TIMEOUT)
        r.connect(("127.0.0.1", args.port))
        readers.append(r)
    time.sleep(1)  # every reader is a peer before the first frame
    payload = args.frame_bytes - 28 - 36
    frame = struct.pack(">IqiiIi", args.frame_bytes, int(time.time() * 1000), payload, 200, 1, 0)
    frame += b"zone-a".ljust(36, b"\0") + b"\x5a" * payload
    sender = socket.create_connection(("127.0.0.1", args.port), timeout=TIMEOUT)
    deadline = time.monotonic() + 120
    sent = send_some(sender, frame * args.frames, deadline)
    time.sleep(args.hold)
    return {"sent": sent, "closed": count_closed(readers)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["beacon", "progress", "feedback", "hostile", "flood", "fanout"])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--count", type=int, default=3)
    parser.add_argument("--bind", default="", help="beacon: addresses to listen on, joined by commas (every address)")
    parser.add_argument("--frames", type=int, default=10)
    parser.add_argument("--kind", default="garbage")
    parser.add_argument("--header", type=int, default=8, help="smallest frame the reader accepts (idle)")
    parser.add_argument("--seconds", type=float, default=0)
    parser.add_argument("--peers", type=int, default=32)
    parser.add_argument("--declare", type=int, default=64 << 20)
    parser.add_argument("--send", type=int, default=8 << 20)
    parser.add_argument("--readers", type=int, default=40)
    parser.add_argument("--frame-bytes", type=int, default=4 << 20)
    parser.add_argument("--hold", type=float, default=3)
    args = parser.parse_args()
    result = {"beacon": beacon, "progress": progress, "feedback": feedback, "hostile": hostile, "flood": flood,
              "fanout": fanout}[args.command](args)
    print(json.dumps(result), flush=True)


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # the test shows the reason
        print(json.dumps({"error": f"{type(error).__name__}: {error}"}), flush=True)
        sys.exit(1)
