"""An outside controller asks the running program to open its outputs."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "net", "tools"))

import controller  # noqa: E402


async def run(args):
    client = await controller.connect(args.port, args.cert, "outside-controller", args.user, args.password, 30)
    await client.send("outputaction", {"action": "1"})
    # A clean close: the server reads the request before the close frame.
    await client.socket.close()


if __name__ == "__main__":
    sys.exit(controller.main(run))
