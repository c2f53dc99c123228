#!/usr/bin/python3
"""More outside clients that misbehave against the command channel, written against the
wire protocol only. Each mode prints one line of results (or "FAILED: ..." and exits 1).
Source addresses are taken from 127.0.0.0/8, which every one of them reaches over
loopback.

Connections
    ping-flood --seconds S [--limit-mib M] [--clients N] [--logged-in]
        Hand-shakes (and with --logged-in logs in), then sends pings and never reads, for
        S seconds or M MiB; N such connections at once, each from an address of its own.
        Prints "CUT <MiB sent> <s>" when the server cut every one, or "OPEN <MiB>".
    idle --count N [--slow-count L] --within S
        Opens N plain TCP sockets that send nothing, N that finish TLS only and L (N
        unless given) that send their upgrade request a byte a second; prints "CLOSED
        <closed> <opened> <s until the last close>" after all closed or S passed.
    rehandshake --every-ms M --within S
        Hand-shakes again every M ms and never logs in. Prints "CLOSED <s>" or "OPEN".
    crowd --per-address N --addresses A
        Holds N hand-shaken connections from each of A addresses, one more from the
        first address, then a controller logs in from another address. Prints "HELD
        <connections still open> LOST <crowd connections that failed or were closed>
        REFUSED <the extra one closed at once: 1 or 0> CONTROLLER <0 or the failure>".

Logins
    login-budget --failing A
        A addresses fail once each; then one of them tries the right password, and a
        fresh address logs in. Prints "FRESH <its results> WAITING <what the attempt
        from the failed address got before a later attempt was answered>".
    guess --addresses A --seconds S
        Wrong passwords from A rotating addresses, one connection each, for S seconds.
        Prints "ATTEMPTS <answered> RATE <per second>".
    user-after-attack --source ADDRESS
        After an attack: from the address given, a wrong password, then, 3 s after its
        answer, the right one on the same connection. Prints "MISTYPE <result> <s it
        waited> RIGHT <result or none> <s it waited>".
    login-after-leaving --progress-port P
        Fails five times from 127.0.3.1, sends the right password (which waits), leaves,
        and prints "LEFT"; then waits for a line on standard input and prints
        "RELAY OPEN" or "RELAY CLOSED" for a connection from that address to the
        progress relay.

    login-cycles --count N [--parallel P] [--sync]
        N connections, P at a time, each logging in (with --sync asking for the project
        copy, "syncproject", and reading it) and leaving, every second one by cutting
        its socket. Prints "CYCLES <done> FAILED <failed>".

Commands (logged in)
    bad-texts
        Names and fields holding control characters, non-characters or lone surrogates,
        received files named like the receiver's temporaries or reordered for display:
        each must be answered by "velamorresult" "1"; afterwards the project copy must
        be well-formed XML with the program's name unchanged. Prints "OK <cases>".
    ranges
        Values out of their ranges, sent by one controller and read by another: clamped
        where the program clamps them, relayed as they came where it ignores them. Prints
        "OK <cases>".
    long-texts --size N
        An unknown method and a "velamorresult" naming a client, each N characters long.
        Prints "SENT".
    big --keys K
        A message of K keys after login, then one over the size bound. Prints
        "KEYS <closed|answered> SIZE <closed|answered>".
    surrogate-id
        Hand-shakes with a client id holding a lone surrogate. Prints the status or
        "CLOSED".
"""

import argparse
import asyncio
import base64
import hashlib
import json
import os
import resource
import select
import socket
import ssl
import struct
import sys
import threading
import time
import xml.etree.ElementTree as ET

import websockets

TIMEOUT = 60
# A check that waits for the server's budget is answered within a minute of its arrival;
# the client's own wait starts a little later and the answer takes its time to come, so
# it waits as long as the server keeps such a connection.
BUDGET_WAIT = 65


def digest(text):
    return hashlib.sha1(text.encode("utf-8")).hexdigest()


def context(cert):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_verify_locations(cert)
    return ctx


def frame(opcode, payload):
    """A masked client frame (a zero mask leaves the payload as it is)."""
    length = len(payload)
    if length < 126:
        header = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
    elif length < 65536:
        header = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
    else:
        header = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
    return header + b"\0\0\0\0" + payload


def tcp(args, source="127.0.0.1"):
    raw = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    raw.settimeout(TIMEOUT)
    raw.bind((source, 0))
    raw.connect(("127.0.0.1", args.port))
    return raw


def tls(args, source="127.0.0.1"):
    return context(args.cert).wrap_socket(tcp(args, source), server_hostname="127.0.0.1")


def upgrade_request(args):
    key = base64.b64encode(os.urandom(16)).decode()
    return (f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{args.port}\r\nUpgrade: websocket\r\n"
            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode()


def upgraded(args, source="127.0.0.1"):
    sock = tls(args, source)
    sock.sendall(upgrade_request(args))
    answer = b""
    while b"\r\n\r\n" not in answer:
        chunk = sock.recv(4096)
        if not chunk:
            raise RuntimeError("no upgrade answer")
        answer += chunk
    if b" 101 " not in answer.split(b"\r\n", 1)[0]:
        raise RuntimeError(f"upgrade refused: {answer!r}")
    return sock


def send_json(sock, message):
    sock.sendall(frame(0x1, json.dumps(message).encode()))


def read_frame(sock):
    """The payload of the next text frame from the server, or None once it closed."""
    def exactly(n):
        data = b""
        while len(data) < n:
            chunk = sock.recv(n - len(data))
            if not chunk:
                return None
            data += chunk
        return data

    head = exactly(2)
    if head is None:
        return None
    opcode, length = head[0] & 0x0F, head[1] & 0x7F
    if length == 126:
        length = struct.unpack("!H", exactly(2))[0]
    elif length == 127:
        length = struct.unpack("!Q", exactly(8))[0]
    payload = exactly(length)
    if payload is None or opcode == 0x8:
        return None
    return payload


def handshake(sock, client_id):
    send_json(sock, {"clientId": client_id, "method": "handshake"})
    reply = read_frame(sock)
    if reply is None:
        raise RuntimeError("closed instead of answering the handshake")
    return json.loads(reply)


def closed_by_peer(sock, timeout):
    """Whether the server closes the socket within the time (bytes it sends are read)."""
    end = time.monotonic() + timeout
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return False
        ready, _, _ = select.select([sock], [], [], left)
        if not ready:
            continue
        try:
            if not sock.recv(65536):
                return True
        except ssl.SSLWantReadError:
            continue
        except (OSError, ssl.SSLError):
            return True


# ---- Connections ----

def ping_one(args, n, results):
    client_id = "pinger" if args.clients == 1 else f"pinger-{n}"
    sock = upgraded(args, f"127.0.6.{n + 1}" if args.clients > 1 else "127.0.0.1")
    handshake(sock, client_id)
    if args.logged_in:
        send_json(sock, {"clientId": client_id, "method": "Login",
                         "params": {"user": digest(args.user), "password": digest(args.password), "version": "4"}})
        while True:
            reply = read_frame(sock)
            if reply is None:
                raise RuntimeError(f"{client_id}: closed before its login result")
            message = json.loads(reply)
            if message.get("method") == "LoginResult":
                if message["params"]["result"] != "0":
                    raise RuntimeError(f"{client_id}: login refused")
                break
    ping = frame(0x9, b"p" * 125)
    batch = ping * 512
    sent = 0
    start = time.monotonic()
    try:
        while time.monotonic() - start < args.seconds and sent < args.limit_mib << 20:
            sock.sendall(batch)
            sent += len(batch)
    except (OSError, ssl.SSLError):
        results[n] = ("CUT", sent, time.monotonic() - start)
        return
    results[n] = ("OPEN", sent, time.monotonic() - start)


def ping_flood(args):
    results = [("FAILED", 0, 0)] * args.clients
    threads = [threading.Thread(target=ping_one, args=(args, n, results)) for n in range(args.clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    sent = sum(r[1] for r in results) / 2**20
    if all(r[0] == "CUT" for r in results):
        print(f"CUT {sent:.1f} {max(r[2] for r in results):.1f}")
    else:
        print(f"OPEN {sent:.1f} " + " ".join(r[0] for r in results))


def idle(args):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    sockets = []
    slow = []
    slow_count = args.count if args.slow_count is None else args.slow_count
    for n in range(max(args.count, slow_count)):
        # Spread over addresses, so that a cap per address does not refuse them.
        source = f"127.0.4.{n // 20 + 1}"
        if n < args.count:
            sockets.append(tcp(args, source))
            sockets.append(tls(args, source))
        if n < slow_count:
            loris = tls(args, source)
            loris.sendall(b"GET / HTTP/1.1\r\n")
            sockets.append(loris)
            slow.append(loris)
    opened = len(sockets)
    open_ones = set(sockets)
    start = time.monotonic()
    last_close = 0.0
    next_byte = start + 1
    # poll, not select: a thousand sockets pass select's descriptor limit.
    poller = select.poll()
    by_fd = {sock.fileno(): sock for sock in sockets}
    for fd in by_fd:
        poller.register(fd, select.POLLIN)
    while open_ones and time.monotonic() - start < args.within:
        ready = [by_fd[fd] for fd, _ in poller.poll(200) if by_fd[fd] in open_ones]
        for sock in ready:
            try:
                data = sock.recv(65536)
            except ssl.SSLWantReadError:
                continue
            except (OSError, ssl.SSLError):
                data = b""
            if not data:
                open_ones.discard(sock)
                poller.unregister(sock.fileno())
                last_close = time.monotonic() - start
        if time.monotonic() >= next_byte:
            next_byte += 1
            for sock in slow:
                if sock in open_ones:
                    try:
                        sock.sendall(b"X")
                    except (OSError, ssl.SSLError):
                        open_ones.discard(sock)
                        poller.unregister(sock.fileno())
                        last_close = time.monotonic() - start
    print(f"CLOSED {opened - len(open_ones)} {opened} {last_close:.1f}")


def rehandshake(args):
    sock = upgraded(args)
    start = time.monotonic()
    n = 0
    try:
        while time.monotonic() - start < args.within:
            send_json(sock, {"clientId": f"again-{n}", "method": "handshake"})
            n += 1
            if closed_by_peer(sock, args.every_ms / 1000):
                print(f"CLOSED {time.monotonic() - start:.1f}")
                return
    except (OSError, ssl.SSLError):
        print(f"CLOSED {time.monotonic() - start:.1f}")
        return
    print("OPEN")


async def login(port, cert, client_id, user, password, source="127.0.0.1", version="4"):
    """A logged-in client (websockets), or an exception naming the login result."""
    ws = await websockets.connect(f"wss://127.0.0.1:{port}", ssl=context(cert), max_size=None, ping_interval=None,
                                  local_addr=(source, 0))
    await ws.send(json.dumps({"clientId": client_id, "method": "handshake"}))
    await ws.send(json.dumps({"clientId": client_id, "method": "Login",
                              "params": {"user": digest(user), "password": digest(password), "version": version}}))
    while True:
        message = json.loads(await asyncio.wait_for(ws.recv(), TIMEOUT))
        if message.get("method") == "LoginResult":
            code = message["params"]["result"]
            if code == "0":
                return ws
            if code == "-1":
                raise RuntimeError(f"{client_id}: login refused")


def crowd(args):
    held = []
    lost = 0
    for a in range(args.addresses):
        for n in range(args.per_address):
            try:
                sock = upgraded(args, f"127.0.5.{a + 1}")
                if handshake(sock, f"crowd-{a}-{n}").get("status") == "success":
                    held.append(sock)
                    continue
            except (OSError, ssl.SSLError, RuntimeError):
                pass
            lost += 1
    refused = 0
    try:
        extra = upgraded(args, "127.0.5.1")
        if closed_by_peer(extra, 10):
            refused += 1
        else:
            held.append(extra)
    except (OSError, ssl.SSLError, RuntimeError):
        refused += 1

    async def controller():
        ws = await login(args.port, args.cert, "real-controller", args.user, args.password, "127.0.5.250")
        await ws.send(json.dumps({"clientId": "real-controller", "method": "updateprogress", "params": {"apply": "1"}}))
        while json.loads(await asyncio.wait_for(ws.recv(), TIMEOUT)).get("method") != "updateprogressnotify":
            pass
        await ws.close()

    try:
        asyncio.run(controller())
        outcome = "0"
    except Exception as error:  # noqa: BLE001 - the failure is the result
        outcome = type(error).__name__
    still = sum(1 for sock in held if not closed_by_peer(sock, 0.01))
    print(f"HELD {still} LOST {lost} REFUSED {refused} CONTROLLER {outcome}")


# ---- Logins ----

async def one_attempt(args, source, client_id, password, wait):
    """The results a login attempt got within the wait (the connection stays open)."""
    ws = await websockets.connect(f"wss://127.0.0.1:{args.port}", ssl=context(args.cert), ping_interval=None,
                                  local_addr=(source, 0))
    await ws.send(json.dumps({"clientId": client_id, "method": "handshake"}))
    await ws.send(json.dumps({"clientId": client_id, "method": "Login",
                              "params": {"user": digest(args.user), "password": digest(password)}}))
    results = []
    end = time.monotonic() + wait
    try:
        while time.monotonic() < end:
            message = json.loads(await asyncio.wait_for(ws.recv(), end - time.monotonic()))
            if message.get("method") == "LoginResult":
                results.append(message["params"]["result"])
                if message["params"]["result"] in ("0", "-1"):
                    break
    except (asyncio.TimeoutError, websockets.ConnectionClosed):
        pass
    return ws, results


async def login_budget(args):
    for n in range(args.failing):
        ws, results = await one_attempt(args, f"127.0.2.{n + 1}", f"failing-{n}", "wrong", BUDGET_WAIT)
        if results != ["-1"]:
            raise RuntimeError(f"a first failure from a fresh address got {results}")
        await ws.close()
    # Tried again from a failed address, with the right password: it waits for the
    # budget. A second attempt meanwhile is refused unchecked; its answer marks the
    # moment by which the first would have been answered had it not waited.
    waiting = await websockets.connect(f"wss://127.0.0.1:{args.port}", ssl=context(args.cert), ping_interval=None,
                                       local_addr=("127.0.2.1", 0))
    await waiting.send(json.dumps({"clientId": "again", "method": "handshake"}))
    for password in (args.password, "wrong"):
        await waiting.send(json.dumps({"clientId": "again", "method": "Login",
                                       "params": {"user": digest(args.user), "password": digest(password)}}))
    waited = []
    while not waited or waited[-1] != "-1":
        message = json.loads(await asyncio.wait_for(waiting.recv(), BUDGET_WAIT))
        if message.get("method") == "LoginResult":
            waited.append(message["params"]["result"])
    # The real user at an address of their own is let in all the same: theirs is the
    # next share, due a minute after the one before.
    ws, fresh = await one_attempt(args, "127.0.2.200", "fresh", args.password, BUDGET_WAIT)
    print(f"FRESH {','.join(fresh) or 'none'} WAITING {','.join(waited[:-1]) or 'none'}")
    await ws.close()
    await waiting.close()


async def guess(args):
    answered = 0
    start = time.monotonic()
    n = 0

    async def attacker(k):
        nonlocal answered, n
        while time.monotonic() - start < args.seconds:
            n += 1
            source = f"127.1.{(n % args.addresses) // 250}.{(n % args.addresses) % 250 + 1}"
            try:
                ws, results = await one_attempt(args, source, f"guess-{k}-{n}", f"guess-{n}",
                                                max(0.1, args.seconds - (time.monotonic() - start)))
                answered += sum(1 for r in results if r == "-1")
                await ws.close()
            except (OSError, websockets.WebSocketException, asyncio.TimeoutError):
                pass

    await asyncio.gather(*(attacker(k) for k in range(args.parallel)))
    seconds = time.monotonic() - start
    print(f"ATTEMPTS {answered} RATE {answered / seconds:.2f}")


async def user_after_attack(args):
    ws = await websockets.connect(f"wss://127.0.0.1:{args.port}", ssl=context(args.cert), ping_interval=None,
                                  local_addr=(args.source, 0))
    await ws.send(json.dumps({"clientId": "mistyper", "method": "handshake"}))
    answers = []
    for password in ("wrong", args.password):
        if answers:
            await asyncio.sleep(3)
        start = time.monotonic()
        await ws.send(json.dumps({"clientId": "mistyper", "method": "Login",
                                  "params": {"user": digest(args.user), "password": digest(password),
                                             "version": "4"}}))
        result = "none"
        try:
            while True:
                message = json.loads(await asyncio.wait_for(ws.recv(), 300))
                if message.get("method") == "LoginResult" and message["params"]["result"] in ("0", "-1"):
                    result = message["params"]["result"]
                    break
        except (asyncio.TimeoutError, websockets.ConnectionClosed):
            pass
        answers.append(f"{result} {time.monotonic() - start:.1f}")
        if result == "none":
            break
    while len(answers) < 2:
        answers.append("none 0")
    print(f"MISTYPE {answers[0]} RIGHT {answers[1]}")
    await ws.close()


async def login_cycles(args):
    done = failed = 0
    counter = iter(range(args.count))

    async def worker(k):
        nonlocal done, failed
        for n in counter:
            try:
                ws = await login(args.port, args.cert, f"cycler-{k}", args.user, args.password)
                if args.sync:
                    await ws.send(json.dumps({"clientId": f"cycler-{k}", "method": "syncproject", "params": {}}))
                    while json.loads(await asyncio.wait_for(ws.recv(), TIMEOUT)).get("method") != "projectData":
                        pass
                if n % 2:
                    ws.transport.abort()
                else:
                    await ws.close()
                done += 1
            except (OSError, RuntimeError, websockets.WebSocketException, asyncio.TimeoutError):
                failed += 1

    await asyncio.gather(*(worker(k) for k in range(args.parallel)))
    print(f"CYCLES {done} FAILED {failed}")


async def login_after_leaving(args):
    source = "127.0.3.1"
    ws = await websockets.connect(f"wss://127.0.0.1:{args.port}", ssl=context(args.cert), ping_interval=None,
                                  local_addr=(source, 0))
    await ws.send(json.dumps({"clientId": "leaver", "method": "handshake"}))
    for n in range(5):
        await ws.send(json.dumps({"clientId": "leaver", "method": "Login",
                                  "params": {"user": digest(args.user), "password": digest(f"wrong-{n}")}}))
    got = 0
    while got < 5:
        if json.loads(await asyncio.wait_for(ws.recv(), TIMEOUT)).get("method") == "LoginResult":
            got += 1
    # The sixth waits; its connection is gone before it is checked.
    await ws.send(json.dumps({"clientId": "leaver", "method": "Login",
                              "params": {"user": digest(args.user), "password": digest(args.password)}}))
    ws.transport.abort()
    print("LEFT", flush=True)
    await asyncio.get_running_loop().run_in_executor(None, sys.stdin.readline)
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind((source, 0))
    probe.connect(("127.0.0.1", args.progress_port))
    print("RELAY CLOSED" if closed_by_peer(probe, 20) else "RELAY OPEN")


# ---- Commands ----

async def answers(ws, count, timeout=TIMEOUT):
    """The next count messages."""
    got = []
    while len(got) < count:
        got.append(json.loads(await asyncio.wait_for(ws.recv(), timeout)))
    return got


async def until(ws, accept, timeout=TIMEOUT):
    before = []
    while True:
        message = json.loads(await asyncio.wait_for(ws.recv(), timeout))
        if accept(message):
            return before, message
        before.append(message)


def program_name(project_xml, guid):
    root = ET.fromstring(project_xml)
    for scene in root.iter("scence"):
        if scene.get("guid") == guid or scene.get("id") == guid:
            return scene.get("name")
    return None


SHOW = "b0000000-0000-4000-8000-000000000001"
ZONE = "a0000000-0000-4000-8000-000000000000"
GUID = "c0000000-0000-4000-8000-000000000009"


def bad_text_cases():
    marks = ["\u0000", "\u0001", "\u0009", "\u001f", "\u007f", "\u0085", "\ufffe", "\uffff", "\ufdd0", "\ud800"]
    cases = []
    for mark in marks:
        cases.append(("scencebasechange", {"scencename": f"evil{mark}name", "id": SHOW}))
    cases += [
        ("addscence", {"id": GUID, "groupname": "group\u0000", "scencename": "new"}),
        ("playlistaction", {"id": GUID, "name": "list\u0002", "image": "", "imagew": "0", "imageh": "0",
                            "action": "0", "elearray": []}),
        ("screenchange", {"screens": [{"id": GUID, "name": "screen\u0003", "angle": "0", "width": "1",
                                       "height": "1", "rect": ["0"] * 8}]}),
        ("setendmode", {"type": "0", "id": ZONE, "action": "3", "value": "\ud834"}),
        ("scencebasechange", {"scencename": "fine", "id": SHOW, "note\u0000": "a key"}),
    ]
    for name in [".receiving-AbCdEf", "clip\u202egpj.exe", "\u2066picture.png"]:
        cases.append(("sendelementfileinfo", {"targetid": "", "port": 9, "elements": [
            {"id": GUID, "filename": name, "filesize": "4", "md5": ""}]}))
    return cases


async def bad_texts(args):
    ws = await login(args.port, args.cert, "namer", args.user, args.password)
    cases = bad_text_cases()
    for n, (method, params) in enumerate(cases):
        # Sent as the escapes a JSON writer makes of them.
        await ws.send(json.dumps({"clientId": "namer", "method": method, "commandId": f"case-{n}",
                                  "params": params}))
        _, answer = await until(ws, lambda m: m.get("method") == "velamorresult")
        p = answer["params"]
        if p.get("result") != "1" or p.get("method") != method or p.get("commandId") != f"case-{n}":
            raise RuntimeError(f"case {n} ({method}) answered {answer}")
    # A good name still goes through, and the project copy reads as XML every time it
    # is asked for, until the program's own client has applied the new name.
    await ws.send(json.dumps({"clientId": "namer", "method": "scencebasechange",
                              "params": {"scencename": "Show renamed", "id": SHOW}}))
    end = time.monotonic() + TIMEOUT
    while True:
        await ws.send(json.dumps({"clientId": "namer", "method": "syncproject", "params": {}}))
        before, data = await until(ws, lambda m: m.get("method") == "projectData")
        if any(m.get("method") == "velamorresult" for m in before):
            raise RuntimeError("a good name was refused")
        name = program_name(data["params"]["project"], SHOW)
        if name == "Show renamed":
            break
        if name != "Show" or time.monotonic() > end:
            raise RuntimeError(f"the program is named {name!r}")
        await asyncio.sleep(0.1)
    await ws.close()
    print(f"OK {len(cases)}")


def range_cases():
    """(method, params, what the other controller hears: notice and the params it checks,
    or None when the sender is refused)."""
    zone = {"type": "0", "id": ZONE}
    return [
        ("setvolume", {"volume": "1000", "mute": "7"}, ("setvolumenotify", {"volume": "100", "mute": "1"})),
        ("setvolume", {"volume": "-5", "mute": "0"}, ("setvolumenotify", {"volume": "0", "mute": "0"})),
        ("setzonevolume", {**zone, "action": "150"}, ("changezoneattrinotify", {"volume": "100"})),
        # What the program ignores is relayed as it came.
        ("setzonevolume", {**zone, "action": "-5"}, ("changezoneattrinotify", {"volume": "-5"})),
        ("setcolorattri", {**zone, "value": ["200", "50", "50", "50"]},
         ("changezoneattrinotify", {"colorAttri": ["100", "50", "50", "50"]})),
        ("setcolorattri", {**zone, "value": ["50", "-3", "50", "50"]},
         ("changezoneattrinotify", {"colorAttri": ["50", "-3", "50", "50"]})),
        ("setplaymode", {**zone, "action": "9", "value": "1"},
         ("changezoneattrinotify", {"playMode": {"action": "9", "value": "1"}})),
        ("setendmode", {**zone, "action": "3", "value": "not a guid"}, None),
        ("setzonemute", {**zone, "action": "5"}, ("setZoneMuteNotify", {"action": "1"})),
        ("zonelockall", {"type": "0", "action": "-2"}, ("zonelockallnotify", {"action": "1"})),
        ("leveladjust", {**zone, "action": "4"}, ("leveladjustnotify", {"action": "4"})),
        ("pagechange", {**zone, "action": "3", "value": "1"}, ("pageChangeNotify", {"action": "3"})),
        ("zoneaction", {**zone, "action": "7", "index": "-1"}, ("zoneactionnotify", {"action": "7", "index": "-1"})),
        ("zoneaction", {**zone, "action": "1", "index": "-9"}, ("zoneactionnotify", {"action": "1", "index": "-1"})),
        ("seekzone", {**zone, "time": "-100", "index": "-1"}, ("seekzonenotify", {"time": "0"})),
        ("scenceaction", {"id": SHOW, "action": "9", "type": "1"}, ("scenceactionnotify", {"action": "9"})),
        ("changezoneposattr", {"type": "0", "zones": [{"id": ZONE, "angle": "725",
                                                        "rect": ["0", "0", "10", "0", "10", "10", "0", "1e9"]}]},
         ("changezoneposattrnotify", {"zones": [{"id": ZONE, "angle": "5",
                                                 "rect": ["0", "0", "10", "0", "10", "10", "0", "999999"]}]})),
    ]


async def ranges(args):
    sender = await login(args.port, args.cert, "ranger", args.user, args.password)
    reader = await login(args.port, args.cert, "reader", args.user, args.password)
    cases = range_cases()
    for n, (method, params, expected) in enumerate(cases):
        await sender.send(json.dumps({"clientId": "ranger", "method": method, "commandId": f"r{n}",
                                      "params": params}))
        # A marker after each case: what the reader got before it is this case's.
        await sender.send(json.dumps({"clientId": "ranger", "method": "updateelement",
                                      "params": {"id": f"marker-{n}", "width": "0", "height": "0"}}))
        before, _ = await until(reader, lambda m: m.get("method") == "updateelementnotify"
                                and m["params"]["id"] == f"marker-{n}")
        heard = [m for m in before if m.get("method", "").lower().endswith("notify")
                 and m.get("method") != "sendprogressnotify"]
        sender_before, _ = await until(sender, lambda m: m.get("method") == "updateelementnotify"
                                       and m["params"]["id"] == f"marker-{n}")
        refusals = [m for m in sender_before if m.get("method") == "velamorresult"]
        if expected is None:
            if heard or len(refusals) != 1 or refusals[0]["params"].get("commandId") != f"r{n}":
                raise RuntimeError(f"case {n} ({method}) was not refused: heard {heard}, sender got {sender_before}")
            continue
        notice, values = expected
        if refusals or len(heard) != 1 or heard[0]["method"] != notice:
            raise RuntimeError(f"case {n} ({method}): heard {heard}, sender got {sender_before}")
        for key, value in values.items():
            got = heard[0]["params"].get(key)
            if key == "zones":
                got = [{k: z.get(k) for k in ("id", "angle", "rect")} for z in got]
            if got != value:
                raise RuntimeError(f"case {n} ({method}): {key} is {got!r}, not {value!r}")
    await sender.close()
    await reader.close()
    print(f"OK {len(cases)}")


async def long_texts(args):
    ws = await login(args.port, args.cert, "talker", args.user, args.password)
    await ws.send(json.dumps({"clientId": "talker", "method": "x" * args.size, "params": {}}))
    await ws.send(json.dumps({"clientId": "talker", "method": "velamorresult",
                              "params": {"sourceclientid": "y" * args.size, "result": "1"}}))
    await ws.send(json.dumps({"clientId": "talker", "method": "updateprogress", "params": {"apply": "1"}}))
    await until(ws, lambda m: m.get("method") == "updateprogressnotify")
    await ws.close()
    print("SENT")


async def big(args):
    async def outcome(client_id, text):
        ws = await login(args.port, args.cert, client_id, args.user, args.password)
        await ws.send(text)
        await ws.send(json.dumps({"clientId": client_id, "method": "updateprogress", "params": {"apply": "1"}}))
        try:
            await until(ws, lambda m: m.get("method") == "updateprogressnotify", 120)
            return "answered"
        except websockets.ConnectionClosed:
            return "closed"
        finally:
            await ws.close()

    keys = ",".join(f'"k{n}":0' for n in range(args.keys))
    many = '{"clientId":"keys","method":"updateprogress","params":{"apply":"1"},"pad":{' + keys + "}}"
    head = '{"clientId":"size","method":"updateprogress","params":{"apply":"1"},"pad":"'
    large = head + "a" * (args.size - len(head) - 2) + '"}'
    print(f"KEYS {await outcome('keys', many)} SIZE {await outcome('size', large)}")


def surrogate_id(args):
    sock = upgraded(args)
    sock.sendall(frame(0x1, b'{"clientId":"ab\\ud800cd","method":"handshake"}'))
    reply = read_frame(sock)
    print("CLOSED" if reply is None else json.loads(reply).get("status"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--user", default="admin")
    parser.add_argument("--password", default="")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--limit-mib", type=int, default=1 << 20)
    parser.add_argument("--count", type=int, default=20)
    parser.add_argument("--clients", type=int, default=1)
    parser.add_argument("--source", default="127.0.0.1")
    parser.add_argument("--sync", action="store_true")
    parser.add_argument("--logged-in", action="store_true")
    parser.add_argument("--slow-count", type=int)
    parser.add_argument("--within", type=float, default=60)
    parser.add_argument("--every-ms", type=int, default=1000)
    parser.add_argument("--per-address", type=int, default=8)
    parser.add_argument("--addresses", type=int, default=4)
    parser.add_argument("--failing", type=int, default=5)
    parser.add_argument("--parallel", type=int, default=32)
    parser.add_argument("--progress-port", type=int, default=0)
    parser.add_argument("--size", type=int, default=1 << 20)
    parser.add_argument("--keys", type=int, default=1000)
    args = parser.parse_args()
    modes = {
        "ping-flood": lambda: ping_flood(args),
        "idle": lambda: idle(args),
        "rehandshake": lambda: rehandshake(args),
        "crowd": lambda: crowd(args),
        "login-budget": lambda: asyncio.run(login_budget(args)),
        "guess": lambda: asyncio.run(guess(args)),
        "login-after-leaving": lambda: asyncio.run(login_after_leaving(args)),
        "user-after-attack": lambda: asyncio.run(user_after_attack(args)),
        "login-cycles": lambda: asyncio.run(login_cycles(args)),
        "bad-texts": lambda: asyncio.run(bad_texts(args)),
        "ranges": lambda: asyncio.run(ranges(args)),
        "long-texts": lambda: asyncio.run(long_texts(args)),
        "big": lambda: asyncio.run(big(args)),
        "surrogate-id": lambda: surrogate_id(args),
    }
    if args.mode not in modes:
        parser.error(f"unknown mode {args.mode}")
    try:
        modes[args.mode]()
    except Exception as error:  # noqa: BLE001 - every failure is reported the same way
        print(f"FAILED: {type(error).__name__}: {error}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
