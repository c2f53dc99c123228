"""A peer that logs in and keeps every output notice it hears until the program closes
the connection: one line "action N" each, in the order they came."""

import asyncio
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "net", "tools"))

import websockets  # noqa: E402

import controller  # noqa: E402

# The longest the program may take between the login and its end.
LIMIT_SECONDS = 600


async def run(args):
    client = await controller.connect(args.port, args.cert, "recording-peer", args.user, args.password, 30)
    print("ready", flush=True)
    try:
        while True:
            notice = json.loads(await asyncio.wait_for(client.socket.recv(), LIMIT_SECONDS))
            if notice.get("method") == "outputactionnotify":
                print(f"action {notice['params']['action']}", flush=True)
    except websockets.ConnectionClosed:
        pass


if __name__ == "__main__":
    sys.exit(controller.main(run))
