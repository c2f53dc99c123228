#!/usr/bin/python3
"""A show built and run by an outside controller against the running program.

Controller A imports a video, a picture and a sound (announced on the command channel
and served from here), builds two programs on the real-time canvas, plays the first,
opens the outputs, moves and mutes zones, switches to the second program and closes the
outputs. Controller B only listens: it must hear each of A's notices once and in order.

After each step that changes the outputs the script prints one line,
"STEP <name> <json>", and waits for "GO" on its standard input: the test reads the
output windows back meanwhile. The last line before "OK" is "STEP done <json>" with
the ids of what was built.

    show_e2e.py --port N --cert FILE --user NAME --password TEXT --data-dir DIR --media-dir DIR
"""

import asyncio
import json
import os
import sys
import uuid
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "net", "tools"))

from controller import connect, main  # noqa: E402
from show_client import announce, record  # noqa: E402

TIMEOUT = 120
GROUP = "Show"
CAPTION = "e2e00000-0000-4000-8000-0000000000e6"
CLOCK = "e2e00000-0000-4000-8000-0000000000eb"
MEDIA = (("video", "clip.mp4"), ("picture", "picture.png"), ("sound", "sound.wav"))


class Listener:
    """Reads every message of one client as it comes, so that nothing waits on the
    socket while the test reads the screens; next() hands them out in order."""

    def __init__(self, client):
        self.client = client
        self.messages = []
        self.cursor = 0
        self.arrived = asyncio.Event()
        self.task = asyncio.create_task(self.read())

    async def read(self):
        async for text in self.client.socket:
            self.messages.append(json.loads(text))
            self.arrived.set()

    async def next(self, accept, timeout=TIMEOUT):
        """The first message from the cursor on that accept() takes; the cursor moves past it."""
        if isinstance(accept, str):
            method = accept
            accept = lambda m: m.get("method") == method  # noqa: E731

        async def find():
            while True:
                while self.cursor < len(self.messages):
                    message = self.messages[self.cursor]
                    self.cursor += 1
                    if accept(message):
                        return message
                if self.task.done():
                    raise RuntimeError(f"{self.client.client_id}: the connection ended")
                self.arrived.clear()
                await self.arrived.wait()
        return await asyncio.wait_for(find(), timeout)


async def step(name, **info):
    print(f"STEP {name} {json.dumps(info)}", flush=True)
    answer = await asyncio.get_running_loop().run_in_executor(None, sys.stdin.readline)
    if answer.strip() != "GO":
        raise RuntimeError(f"the test stopped after the step {name}")


async def project(a, la):
    await a.send("syncproject", {})
    return ET.fromstring((await la.next("projectData"))["params"]["project"])


async def until_project(a, la, holds, what):
    """Asks for the project until holds(root) is true: the program's own client applies
    the notices after they reach us."""
    for _ in range(600):
        root = await project(a, la)
        if holds(root):
            return root
        await asyncio.sleep(0.2)
    raise RuntimeError(f"the project never showed {what}")


def canvas_zones(root):
    """The real-time canvas's zones: element id -> zone element."""
    scene = root.find("current/real/scence")
    return {zone.get("sourceGuid"): zone for zone in (scene.findall("zone") if scene is not None else [])}


def program(root, guid):
    for group in root.findall("ScenceGroups/ScenceGroup"):
        for scene in group.findall("scence"):
            if scene.get("guid") == guid:
                return scene
    return None


def area(zone_id, element_id, x, y, w, h):
    text = [str(v) for v in (x, y, x + w, y, x + w, y + h, x, y + h)]
    return {"id": zone_id, "eleid": element_id, "type": "0", "x": str(x), "y": str(y), "w": str(w), "h": str(h),
            "angle": "0", "volume": "100", "volumeable": "1", "playmode": "0", "endmode": "4",
            "switchfrombeginning": "1", "lockrate": "0", "brightness": "50", "contrast": "50",
            "saturability": "50", "transparency": "100", "rect": text}


async def build_program(a, la, guid, zones):
    """Places the zones (element id -> rectangle) on the real-time canvas and makes a
    program of them."""
    for element_id, (x, y, w, h) in zones.items():
        await a.send("addarea", area(str(uuid.uuid4()), element_id, x, y, w, h))
    await until_project(a, la, lambda r: set(canvas_zones(r)) == set(zones), f"the zones of {guid}")
    await a.send("addscence", {"id": guid, "groupname": GROUP, "scencename": guid[:8]})
    await until_project(a, la, lambda r: program(r, guid) is not None, f"the program {guid}")


async def take(a, la, guid, elements):
    await a.send("scenceaction", {"type": "0", "id": guid, "action": "1"})
    await until_project(a, la, lambda r: set(canvas_zones(r)) == set(elements), f"{guid} on the canvas")
    await a.send("scenceaction", {"type": "0", "id": guid, "action": "2"})


async def run(args):
    a = await connect(args.port, args.cert, "controller-a", args.user, args.password, TIMEOUT)
    b = await connect(args.port, args.cert, "controller-b", args.user, args.password, TIMEOUT)
    la, lb = Listener(a), Listener(b)
    try:
        await drive(a, la, lb, args)
    finally:
        await a.socket.close()
        await b.socket.close()


async def drive(a, la, lb, args):
    ids = {kind: str(uuid.uuid4()) for kind, _ in MEDIA}
    contents = {kind: open(os.path.join(args.media_dir, name), "rb").read() for kind, name in MEDIA}
    server = await announce(a, [record(ids[kind], name, contents[kind]) for kind, name in MEDIA],
                            b"".join(contents[kind] for kind, _ in MEDIA))
    added = await la.next("addelementnotify")
    server.close()
    got = [e["id"] for e in added["params"]["elements"]]
    if got != [ids[kind] for kind, _ in MEDIA]:
        raise RuntimeError(f"addelementnotify lists {got}")
    for kind, name in MEDIA:
        if open(os.path.join(args.data_dir, name), "rb").read() != contents[kind]:
            raise RuntimeError(f"{name} is not stored as sent")

    # The first program fills both displays: video and picture side by side on the
    # first, the caption over the clock on the second. The second program shows the
    # video on the first display and the picture on the second.
    first, second = str(uuid.uuid4()), str(uuid.uuid4())
    opening = {ids["video"]: (0, 0, 160, 176), ids["picture"]: (160, 0, 160, 176), CAPTION: (320, 0, 320, 88),
               CLOCK: (320, 88, 320, 88)}
    finale = {ids["video"]: (0, 0, 320, 176), ids["picture"]: (320, 0, 320, 176)}
    await build_program(a, la, first, opening)
    await a.send("deletearea", {"type": "0", "deleteall": "1", "zones": []})
    await until_project(a, la, lambda r: not canvas_zones(r), "an empty canvas")
    await build_program(a, la, second, finale)

    await take(a, la, first, opening)
    await a.send("outputaction", {"action": "1"})
    await step("opening", **ids)

    zones = canvas_zones(await project(a, la))
    picture_zone, video_zone = zones[ids["picture"]].get("guid"), zones[ids["video"]].get("guid")
    await a.send("changezonebaseattrpad", {"id": picture_zone, "type": "0", "action": "2", "angle": "0",
                                           "width": "0", "height": "0", "posx": "80", "posy": "0"})
    moved = await la.next("changezonebaseattrpadnotify")
    if moved["params"]["rect"][:2] != ["80", "0"]:
        raise RuntimeError(f"the moved zone reports {moved['params']}")
    await a.send("setZoneMute", {"type": "0", "id": video_zone, "action": "1"})
    # The first program keeps the canvas as it now is.
    await a.send("updatescence", {"id": first})
    await step("moved")

    await take(a, la, second, finale)
    await step("switched")
    await a.send("outputaction", {"action": "0"})
    await step("closed")

    # A marker closes B's list: everything A caused has reached B before it.
    await a.send("updateelement", {"id": "marker", "width": "0", "height": "0"})
    await lb.next("updateelementnotify")
    expected = (["addelementnotify"] + ["addareanotify"] * 4 + ["addscencenotify", "deleteareanotify"]
                + ["addareanotify"] * 2 + ["addscencenotify"] + ["scenceactionnotify"] * 2 + ["outputactionnotify"]
                + ["changezonebaseattrpadnotify", "setZoneMuteNotify", "updatescencenotify"]
                + ["scenceactionnotify"] * 2 + ["outputactionnotify"])
    watched = set(expected)
    heard = [m.get("method") for m in lb.messages[:lb.cursor - 1] if m.get("method") in watched]
    if heard != expected:
        raise RuntimeError(f"controller B heard {heard}")
    actions = [m["params"]["action"] for m in lb.messages if m.get("method") == "outputactionnotify"]
    if actions != ["1", "0"]:
        raise RuntimeError(f"controller B heard the outputs {actions}")
    await step("done", first=first, second=second, pictureZone=picture_zone, videoZone=video_zone, **ids)


if __name__ == "__main__":
    sys.exit(main(run, ["--data-dir", "--media-dir"]))
