#!/usr/bin/python3
"""Outside clients that misbehave against the command channel, written against the wire
protocol only.

    attack_client.py oversize --port N --cert FILE
        Declares a 1 GiB frame before any handshake and keeps sending its payload; then
        the same with a 1 MiB message on a connection that hand-shook but did not log
        in. Prints "SENT <bytes-before-close> <bytes-before-close>".

    attack_client.py slow-reader --port N --cert FILE --user NAME --password TEXT
            [--frames 300] [--payload-kib 64]
        A client that logs in and then never reads, a reader, and a sender of --frames
        commands of --payload-kib KiB each, at most 1 MiB ahead of the reader. Prints "READ <notices the reader got>" once
        the reader has all of them, in order, or nothing came for 60 s.

    attack_client.py repeated-keys --port N --cert FILE [--frames N]
        Frames of nearly 64 KiB whose thousands of objects each repeat a key (the key
        first or last, plain or escaped), every one on a fresh connection: half sent
        before the handshake, half after it but before any login. Prints
        "REFUSED <frames the server answered by closing at once> <frames sent>".
"""

import argparse
import asyncio
import base64
import hashlib
import json
import os
import socket
import ssl
import struct
import sys

import websockets

TIMEOUT = 60


def context(cert):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_verify_locations(cert)
    return ctx


def digest(text):
    return hashlib.sha1(text.encode("utf-8")).hexdigest()


def masked_frame_header(opcode, length):
    if length < 126:
        header = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
    elif length < 65536:
        header = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
    else:
        header = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
    return header + b"\0\0\0\0"  # a zero mask leaves the payload as it is


def raw_upgrade(args):
    raw = socket.create_connection(("127.0.0.1", args.port), timeout=TIMEOUT)
    tls = context(args.cert).wrap_socket(raw, server_hostname="127.0.0.1")
    key = base64.b64encode(os.urandom(16)).decode()
    tls.sendall((f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{args.port}\r\nUpgrade: websocket\r\n"
                 f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
    answer = b""
    while b"\r\n\r\n" not in answer:
        chunk = tls.recv(4096)
        if not chunk:
            raise RuntimeError("no upgrade answer")
        answer += chunk
    if b" 101 " not in answer.split(b"\r\n", 1)[0]:
        raise RuntimeError(f"upgrade refused: {answer!r}")
    return tls


def send_text(tls, text):
    data = text.encode()
    tls.sendall(masked_frame_header(0x1, len(data)) + data)


def push_payload(tls, declared, limit):
    """Sends the header of a text frame of the declared size, then its payload until the
    server closes or the limit is reached; returns the bytes sent."""
    tls.sendall(masked_frame_header(0x1, declared))
    chunk = b"a" * (1 << 20)
    sent = 0
    try:
        while sent < limit:
            tls.sendall(chunk)
            sent += len(chunk)
    except (OSError, ssl.SSLError):
        pass
    return sent


def oversize(args):
    limit = 256 << 20
    first = push_payload(raw_upgrade(args), 1 << 30, limit)
    tls = raw_upgrade(args)
    send_text(tls, json.dumps({"clientId": "oversize", "method": "handshake"}))
    second = push_payload(tls, 1 << 20, limit)
    print(f"SENT {first} {second}")


async def slow_reader(args):
    ctx = context(args.cert)
    uri = f"wss://127.0.0.1:{args.port}"

    async def login(client_id, **options):
        # No keep-alive pings: on a busy machine a pong may wait behind megabytes.
        ws = await websockets.connect(uri, ssl=ctx, max_size=None, ping_interval=None, **options)
        await ws.send(json.dumps({"clientId": client_id, "method": "handshake"}))
        await ws.send(json.dumps({"clientId": client_id, "method": "Login",
                                  "params": {"user": digest(args.user), "password": digest(args.password)}}))
        while True:
            message = json.loads(await asyncio.wait_for(ws.recv(), TIMEOUT))
            if message.get("method") == "LoginResult" and message["params"]["result"] == "0":
                return ws

    # The sleeper's library stops reading once a message waits unread.
    sleeper = await login("sleeper", max_queue=1, read_limit=1 << 16)
    reader = await login("reader")
    sender = await login("sender")
    count = args.frames
    payload = "x" * (args.payload_kib << 10)
    # The sender keeps at most 1 MiB of notices ahead of the reader, well inside the
    # server's bound: a sender unpaced outruns a reader in Python on a fast server, and
    # the reader, rightly, is then dropped as one that does not keep up.
    ahead = max(1, (1 << 20) // len(payload))
    got = 0
    progress = asyncio.Condition()

    async def send():
        for n in range(count):
            async with progress:
                await asyncio.wait_for(progress.wait_for(lambda: n - got < ahead), TIMEOUT)
            await sender.send(json.dumps({"clientId": "sender", "method": "outputaction",
                                          "params": {"action": f"{n}:{payload}"}}))

    async def read():
        nonlocal got
        try:
            while got < count:
                message = json.loads(await asyncio.wait_for(reader.recv(), TIMEOUT))
                if message.get("method") == "outputactionnotify":
                    if message["params"]["action"].split(":", 1)[0] != str(got):
                        raise RuntimeError(f"notice {got} out of order")
                    async with progress:
                        got += 1
                        progress.notify_all()
        except asyncio.TimeoutError:
            pass
        return got

    _, got = await asyncio.gather(send(), read())
    print(f"READ {got}")
    for ws in (sender, reader):
        await ws.close()
    sleeper.transport.abort()


def repeated_key_frame(client_id, method, variant):
    objects = [
        '{"k":0,"k":0}',
        '{"a":0,"b":[],"a":0}',
        '{"\\u006b":0,"k":0}',
        '[{"x":{"y":0,"y":0}}]',
    ]
    head = json.dumps({"clientId": client_id, "method": method})[:-1] + ',"pad":['
    item = objects[variant % len(objects)]
    count = (63 * 1024 - len(head)) // (len(item) + 1)
    return head + ",".join([item] * count) + "]}"


async def repeated_keys(args):
    ctx = context(args.cert)
    uri = f"wss://127.0.0.1:{args.port}"
    refused = 0

    async def one(n):
        nonlocal refused
        client_id = f"repeat{n}"
        async with websockets.connect(uri, ssl=ctx, max_size=None, ping_interval=None) as ws:
            if n % 2:
                await ws.send(json.dumps({"clientId": client_id, "method": "handshake"}))
                answer = json.loads(await asyncio.wait_for(ws.recv(), TIMEOUT))
                if answer.get("status") != "success":
                    raise RuntimeError(f"handshake refused: {answer}")
            await ws.send(repeated_key_frame(client_id, "Login" if n % 2 else "handshake", n // 2))
            try:
                await asyncio.wait_for(ws.recv(), TIMEOUT)  # an answer: not refused
            except websockets.ConnectionClosed as closed:
                # The server closes a malformed frame's connection at once, normally.
                if closed.rcvd is not None and closed.rcvd.code == 1000:
                    refused += 1

    gate = asyncio.Semaphore(4)

    async def limited(n):
        async with gate:
            await one(n)

    await asyncio.gather(*(limited(n) for n in range(args.frames)))
    print(f"REFUSED {refused} {args.frames}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["oversize", "slow-reader", "repeated-keys"])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--payload-kib", type=int, default=64)
    args = parser.parse_args()
    try:
        if args.mode == "oversize":
            oversize(args)
        elif args.mode == "repeated-keys":
            asyncio.run(repeated_keys(args))
        else:
            asyncio.run(slow_reader(args))
    except Exception as error:  # noqa: BLE001 - every failure is reported the same way
        print(f"FAILED: {type(error).__name__}: {error}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
