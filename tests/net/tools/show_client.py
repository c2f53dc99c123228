#!/usr/bin/python3
"""Two outside controllers drive a running show end to end over TLS: controller A
pushes a picture into the library (announced on the command channel, served from here
over loopback), places it as a zone, moves, mutes and deletes the zone, plays a program
and takes a copy of the project; controller B must see each notice once and in order.
Then A sends hostile announcements that must change nothing they should not.

    show_client.py --port N --cert FILE --user NAME --password TEXT --data-dir DIR

Exit status 0 and "OK" on success; otherwise the reason and status 1."""

import asyncio
import base64
import hashlib
import os
import struct
import sys
import uuid
import xml.etree.ElementTree as ET
import zlib

from controller import connect, main

TIMEOUT = 30
PROGRAM = "b0000000-0000-4000-8000-000000000001"


def png(width, height, rgb):
    """A small solid PNG picture."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def webp_size(data):
    """Width and height from a WebP file's first chunk; raises when it is no WebP."""
    if data[:4] != b"RIFF" or data[8:12] != b"WEBP":
        raise RuntimeError("not a WebP file")
    kind = data[12:16]
    if kind == b"VP8 ":
        if data[23:26] != b"\x9d\x01\x2a":
            raise RuntimeError("bad VP8 frame")
        w, h = struct.unpack("<HH", data[26:30])
        return w & 0x3fff, h & 0x3fff
    if kind == b"VP8L":
        bits = struct.unpack("<I", data[21:25])[0]
        return (bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1
    if kind == b"VP8X":
        return int.from_bytes(data[24:27], "little") + 1, int.from_bytes(data[27:30], "little") + 1
    raise RuntimeError(f"unknown WebP chunk {kind}")


class FileServer:
    """Serves byte strings, back to back, to the first connection on a loopback port."""

    def __init__(self, payload, stall_after=None):
        self.payload = payload
        self.stall_after = stall_after
        self.connected = asyncio.Event()
        self.server = None

    async def start(self):
        self.server = await asyncio.start_server(self.serve, "127.0.0.1", 0)
        return self.server.sockets[0].getsockname()[1]

    async def serve(self, reader, writer):
        self.connected.set()
        data = self.payload if self.stall_after is None else self.payload[:self.stall_after]
        writer.write(data)
        await writer.drain()
        if self.stall_after is not None:
            await asyncio.sleep(TIMEOUT)
        writer.close()

    def close(self):
        self.server.close()


def record(file_id, name, data, md5=True):
    entry = {"id": file_id, "filename": name, "filesize": str(len(data))}
    if md5:
        entry["md5"] = hashlib.md5(data).hexdigest()
    return entry


async def announce(a, elements, payload, stall_after=None):
    server = FileServer(payload, stall_after)
    port = await server.start()
    await a.send("sendelementfileinfo", {"targetid": "", "port": str(port), "elements": elements})
    return server


async def drive_the_show(a, b, args):
    picture = png(32, 24, (200, 40, 40))
    element_id = str(uuid.uuid4())
    server = await announce(a, [record(element_id, "pushed.png", picture)], picture)
    added = await a.receive("addelementnotify")
    server.close()
    ids = [e["id"] for e in added["params"]["elements"]]
    if ids != [element_id]:
        raise RuntimeError(f"addelementnotify lists {ids}")
    stored = os.path.join(args.data_dir, "pushed.png")
    if open(stored, "rb").read() != picture:
        raise RuntimeError("the pushed file is not stored as sent")

    zone = str(uuid.uuid4())
    area = {"id": zone, "eleid": element_id, "type": "0", "x": "10", "y": "20", "w": "300", "h": "200",
            "angle": "0", "volume": "100", "volumeable": "0", "playmode": "0", "endmode": "4",
            "switchfrombeginning": "1", "lockrate": "0", "brightness": "50", "contrast": "50",
            "saturability": "50", "transparency": "100",
            "rect": ["10", "20", "310", "20", "310", "220", "10", "220"]}
    await a.send("addarea", area)
    await a.receive("addareanotify")
    # The program's own client adds the zone when its notice arrives; the move finds it.
    move = {"id": zone, "type": "0", "action": "2", "angle": "0", "width": "0", "height": "0",
            "posx": "400", "posy": "300"}
    for _ in range(100):
        await a.send("changezonebaseattrpad", move)
        try:
            notice = await asyncio.wait_for(a.receive("changezonebaseattrpadnotify"), 0.2)
            break
        except asyncio.TimeoutError:
            continue
    else:
        raise RuntimeError("the added zone never appeared on the show")
    if notice["params"]["rect"][:2] != ["400", "300"]:
        raise RuntimeError(f"moved zone reports {notice['params']}")
    await a.send("setZoneMute", {"type": "0", "id": zone, "action": "1"})
    await a.send("deletearea", {"type": "0", "deleteall": "0", "zones": [{"id": zone}]})
    await a.send("scenceaction", {"type": "0", "id": PROGRAM, "action": "2"})
    # The program's own client removes the zone when the notice reaches it.
    for _ in range(100):
        await a.send("syncproject", {})
        project = (await a.receive("projectData"))["params"]
        if zone not in project["project"]:
            break
        await asyncio.sleep(0.1)
    else:
        raise RuntimeError("the deleted zone is still in the project")
    root = ET.fromstring(project["project"])
    if root.tag != "project":
        raise RuntimeError(f"project text starts with {root.tag}")
    for picture_entry in project["thumbnails"]:
        size = webp_size(base64.b64decode(picture_entry["image"]))
        if size != (int(picture_entry["width"]), int(picture_entry["height"])):
            raise RuntimeError(f"picture {picture_entry['name']} is {size}, listed as "
                               f"{picture_entry['width']}x{picture_entry['height']}")
    await a.send("updateelement", {"id": "marker", "width": "0", "height": "0"})

    seen, _ = await b.until(lambda m: m.get("method") == "updateelementnotify")
    methods = [m["method"] for m in seen]
    moves = methods.count("changezonebaseattrpadnotify")
    expected = ["addelementnotify", "addareanotify"] + ["changezonebaseattrpadnotify"] * moves + [
        "setZoneMuteNotify", "deleteareanotify", "scenceactionnotify"]
    if methods != expected or moves < 1:
        raise RuntimeError(f"controller B saw {methods}")
    zones = seen[-1]["params"]["zones"]
    if len(zones) < 1 or "rectgroup" not in zones[0]:
        raise RuntimeError(f"scenceactionnotify zones: {zones}")
    return element_id


async def hostile_announcements(a, args, existing_id):
    data_dir = args.data_dir
    original = open(os.path.join(data_dir, "pushed.png"), "rb").read()
    good1, good2, same_name = png(8, 8, (1, 2, 3)), png(9, 9, (4, 5, 6)), png(10, 10, (7, 8, 9))
    bad_md5 = png(11, 11, (9, 9, 9))
    ids = {name: str(uuid.uuid4()) for name in ("good1", "zero", "minus", "huge", "nomd5", "dup", "good2",
                                                 "same", "badmd5")}
    elements = [
        record(ids["good1"], "../escape.png", good1),
        dict(record(ids["zero"], "zero.png", b"x"), filesize="0"),
        dict(record(ids["minus"], "minus.png", b"x"), filesize="-5"),
        dict(record(ids["huge"], "huge.png", b"x"), filesize="3000000000"),
        record(ids["nomd5"], "nomd5.png", b"abc", md5=False),
        record(existing_id, "dup.png", good2),
        record(ids["same"], "pushed.png", same_name),
        dict(record(ids["badmd5"], "badmd5.png", bad_md5), md5="0" * 32),
        record(ids["good2"], "good2.png", good2),
    ]
    # Only the acceptable records are fetched, back to back, in announcement order.
    payload = good1 + good2 + same_name + bad_md5 + good2

    # A first announcement that stalls half way is replaced by a second one.
    first_id = str(uuid.uuid4())
    stalled = png(40, 40, (0, 0, 0))
    first = await announce(a, [record(first_id, "first.png", stalled)], stalled, stall_after=10)
    await asyncio.wait_for(first.connected.wait(), TIMEOUT)
    second = await announce(a, elements, payload)
    added = await a.receive("addelementnotify")
    first.close()
    second.close()
    got = [e["id"] for e in added["params"]["elements"]]
    want = [ids["good1"], ids["same"], ids["good2"]]
    if got != want:
        raise RuntimeError(f"imported {got}, expected {want}")
    problems = []
    if os.path.exists(os.path.join(data_dir, "..", "escape.png")):
        problems.append("a file was written outside the data folder")
    if open(os.path.join(data_dir, "escape.png"), "rb").read() != good1:
        problems.append("../escape.png was not stored as escape.png")
    if open(os.path.join(data_dir, "pushed.png"), "rb").read() != original:
        problems.append("an existing file was overwritten")
    if open(os.path.join(data_dir, "pushed (1).png"), "rb").read() != same_name:
        problems.append("the second pushed.png is not stored beside the first")
    for name in ("zero.png", "minus.png", "huge.png", "nomd5.png", "badmd5.png", "first.png"):
        if os.path.exists(os.path.join(data_dir, name)):
            problems.append(f"{name} was stored")
    leftovers = [n for n in os.listdir(data_dir) if n.startswith(".receiving")]
    if leftovers:
        problems.append(f"temporary files left: {leftovers}")
    if problems:
        raise RuntimeError("; ".join(problems))


async def run(args):
    a = await connect(args.port, args.cert, "controller-a", args.user, args.password, TIMEOUT)
    b = await connect(args.port, args.cert, "controller-b", args.user, args.password, TIMEOUT)
    try:
        element_id = await drive_the_show(a, b, args)
        await hostile_announcements(a, args, element_id)
    finally:
        await a.socket.close()
        await b.socket.close()


if __name__ == "__main__":
    sys.exit(main(run, ["--data-dir"]))
