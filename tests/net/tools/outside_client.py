#!/usr/bin/python3
"""An outside controller of the command channel, written against the wire protocol
only: two clients hand-shake and log in over TLS, one sends a command, the other must
receive it as a notice, and a question is answered to its sender alone.

    outside_client.py --port N --cert FILE --user NAME --password TEXT

Exit status 0 and "OK" on success; otherwise the reason and status 1."""

import argparse
import asyncio
import hashlib
import json
import ssl
import sys

import websockets

TIMEOUT = 10


def digest(text):
    return hashlib.sha1(text.encode("utf-8")).hexdigest()


class Client:
    def __init__(self, client_id, socket):
        self.client_id = client_id
        self.socket = socket

    async def send(self, method, params):
        await self.socket.send(json.dumps(
            {"clientId": self.client_id, "method": method, "params": params}))

    async def receive(self, accept):
        """The first message for which accept() is true; earlier ones are skipped."""
        return (await self.until(accept))[1]

    async def until(self, accept):
        """The messages before the first one for which accept() is true, and that one."""
        before = []
        while True:
            message = json.loads(await asyncio.wait_for(self.socket.recv(), TIMEOUT))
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
            result = await self.receive(lambda m: m.get("method") == "LoginResult")
            code = result["params"]["result"]
            if not result.get("responseId"):
                raise RuntimeError(f"LoginResult without responseId: {result}")
            if code == "0":
                return
            if code == "-1":
                raise RuntimeError(f"{self.client_id}: login refused")


async def connect(uri, context, client_id, args):
    socket = await websockets.connect(uri, ssl=context, max_size=None)
    client = Client(client_id, socket)
    await client.handshake()
    await client.login(args.user, args.password)
    return client


async def run(args):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_verify_locations(args.cert)
    uri = f"wss://127.0.0.1:{args.port}"

    sender = await connect(uri, context, "outside-sender", args)
    receiver = await connect(uri, context, "outside-receiver", args)
    try:
        await sender.send("outputaction", {"action": "1"})
        notice = await receiver.receive(lambda m: m.get("method") == "outputactionnotify")
        if notice != {"method": "outputactionnotify", "params": {"action": "1"}}:
            raise RuntimeError(f"unexpected notice {notice}")

        await sender.send("updateProgress", {"apply": "1"})
        answer = await sender.receive(lambda m: m.get("method") == "updateprogressnotify")
        if answer["params"] != {"port": "34567"} or len(answer.get("responseId", "")) != 36:
            raise RuntimeError(f"unexpected answer {answer}")

        # The sender never hears its own relayed command: nothing but the answer came
        # before a notice that reaches everyone.
        await sender.send("updateelement", {"id": "marker", "width": "0", "height": "0"})
        before, _ = await sender.until(lambda m: m.get("method") == "updateelementnotify")
        if any(m.get("method") == "outputactionnotify" for m in before):
            raise RuntimeError("the sender received its own command back")
        await receiver.receive(lambda m: m.get("method") == "updateelementnotify")
    finally:
        await sender.socket.close()
        await receiver.socket.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()
    try:
        asyncio.run(run(args))
    except Exception as error:  # noqa: BLE001 - every failure is reported the same way
        print(f"FAILED: {type(error).__name__}: {error}")
        return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
