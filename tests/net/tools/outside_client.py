#!/usr/bin/python3
"""An outside controller of the command channel, written against the wire protocol
only: two clients hand-shake and log in over TLS, one sends a command, the other must
receive it as a notice, and a question is answered to its sender alone.

    outside_client.py --port N --cert FILE --user NAME --password TEXT

Exit status 0 and "OK" on success; otherwise the reason and status 1."""

import sys

from controller import connect, main

TIMEOUT = 10


async def run(args):
    sender = await connect(args.port, args.cert, "outside-sender", args.user, args.password, TIMEOUT)
    receiver = await connect(args.port, args.cert, "outside-receiver", args.user, args.password, TIMEOUT)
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


if __name__ == "__main__":
    sys.exit(main(run))
