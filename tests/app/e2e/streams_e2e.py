#!/usr/bin/python3
"""A program of three streams played on the real-time canvas by an outside controller.

The project holds the three stream elements, whose ids come on the command line. The
script places them on the real-time canvas, makes a program of them, empties the canvas,
plays the program there as a controller does (scenceaction 1, then 2) and opens the
outputs. Then it prints "STEP playing {}" and waits for "GO" on its standard input while
the test reads the outputs back; "STEP closed {}" follows once it has closed them.

    streams_e2e.py --port N --cert FILE --user NAME --password TEXT --udp ID --http ID --silent ID
"""

import os
import sys
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from show_e2e import Listener, build_program, canvas_zones, step, take, until_project  # noqa: E402
from controller import connect, main  # noqa: E402

TIMEOUT = 120


async def run(args):
    a = await connect(args.port, args.cert, "controller-a", args.user, args.password, TIMEOUT)
    la = Listener(a)
    try:
        # Two streams side by side on the first display, the silent one on the second.
        zones = {args.udp: (0, 0, 160, 176), args.http: (160, 0, 160, 176), args.silent: (320, 0, 320, 176)}
        guid = str(uuid.uuid4())
        await build_program(a, la, guid, zones)
        await a.send("deletearea", {"type": "0", "deleteall": "1", "zones": []})
        await until_project(a, la, lambda r: not canvas_zones(r), "an empty canvas")
        await take(a, la, guid, zones)
        await a.send("outputaction", {"action": "1"})
        await step("playing")
        await a.send("outputaction", {"action": "0"})
        await step("closed")
    finally:
        await a.socket.close()


if __name__ == "__main__":
    sys.exit(main(run, ["--udp", "--http", "--silent"]))
