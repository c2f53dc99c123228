"""What every outside controller of the command channel does the same way: the TLS
context that trusts only the server's own certificate, the handshake and login of the
wire protocol, reading messages with a time limit, and the command line of the test
scripts (exit status 0 and "OK", or the reason and status 1)."""

import argparse
import asyncio
import hashlib
import json
import ssl
import sys

import websockets


def digest(text):
    return hashlib.sha1(text.encode("utf-8")).hexdigest()


def tls_context(cert):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_verify_locations(cert)
    return context


class Client:
    def __init__(self, client_id, socket, timeout):
        self.client_id = client_id
        self.socket = socket
        self.timeout = timeout

    async def send(self, method, params):
        await self.socket.send(json.dumps({"clientId": self.client_id, "method": method, "params": params}))

    async def receive(self, accept):
        """The first message for which accept() is true (a method name or a test);
        earlier ones are skipped."""
        return (await self.until(accept))[1]

    async def until(self, accept):
        """The messages before the first one for which accept() is true, and that one."""
        if isinstance(accept, str):
            method = accept
            accept = lambda m: m.get("method") == method  # noqa: E731
        before = []
        while True:
            message = json.loads(await asyncio.wait_for(self.socket.recv(), self.timeout))
            if accept(message):
                return before, message
            before.append(message)

    async def handshake(self):
        await self.socket.send(json.dumps({"clientId": self.client_id, "method": "handshake"}))
        reply = await self.receive(lambda m: m.get("type") == "handshake_response")
        if reply.get("status") != "success":
            raise RuntimeError(f"{self.client_id}: handshake answered {reply}")

    async def login(self, user, password):
        await self.send("Login", {"user": digest(user), "password": digest(password), "version": "4"})
        while True:
            result = await self.receive("LoginResult")
            code = result["params"]["result"]
            if not result.get("responseId"):
                raise RuntimeError(f"LoginResult without responseId: {result}")
            if code == "0":
                return
            if code in ("-1", "-3"):
                raise RuntimeError(f"{self.client_id}: login answered {code}")


async def connect(port, cert, client_id, user, password, timeout):
    """A client of the server on 127.0.0.1:port, hand-shaken and logged in."""
    socket = await websockets.connect(f"wss://127.0.0.1:{port}", ssl=tls_context(cert), max_size=None)
    client = Client(client_id, socket, timeout)
    await client.handshake()
    await client.login(user, password)
    return client


def main(run, extra_arguments=()):
    """Parses --port, --cert, --user, --password and the extra arguments, runs
    run(args) and reports the result as the test programs read it."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    for name in extra_arguments:
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    try:
        asyncio.run(run(args))
    except Exception as error:  # noqa: BLE001 - every failure is reported the same way
        print(f"FAILED: {type(error).__name__}: {error}")
        return 1
    print("OK")
    return 0
