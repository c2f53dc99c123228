#!/usr/bin/python3
"""A source that lies: each connection gets one malformed picture, then, once every lie
has been told, well-formed pictures (the four-quadrant pattern) at about 30 a second.

Prints "port N" when it listens on 127.0.0.1. Usage: hostile_ndi_source.py [announce-port]
(with a port it also announces itself as "hostile" on the loopback broadcast address).
"""
import socket
import struct
import sys
import threading
import time

W, H = 64, 36


def frame_header(width, height, stride, fourcc, length):
    return (b"VNDF" + struct.pack(">HHIII", 1, 36, width, height, stride) + fourcc +
            struct.pack(">qI", int(time.time() * 1e6), length))


def quadrants():
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            right, bottom = x >= W // 2, y >= H // 2
            if not bottom:
                bgr = (0, 255 if right else 0, 0 if right else 255)
            else:
                bgr = (255, 255, 255) if right else (255, 0, 0)
            row += bytes(bgr) + b"\xff"
        rows.append(bytes(row))
    return b"".join(rows)


LIES = [
    # a stride smaller than the picture's rows
    lambda: frame_header(W, H, W * 2, b"BGRA", W * 2 * H),
    # dimensions past every limit
    lambda: frame_header(100000, 100000, 400000, b"BGRA", 0xFFFFFFFF),
    # a payload that ends half-way
    lambda: frame_header(W, H, W * 4, b"BGRA", W * 4 * H) + b"\x10" * (W * 4 * H // 2),
    # a huge length for a small picture
    lambda: frame_header(W, H, W * 4, b"BGRA", 0xFFFFFFF0),
    # an unknown pixel format
    lambda: frame_header(W, H, W * 4, b"RGBZ", W * 4 * H),
]


def serve(connection, lie):
    try:
        if lie is not None:
            connection.sendall(lie())
            time.sleep(0.2)
            return
        picture = quadrants()
        while True:
            connection.sendall(frame_header(W, H, W * 4, b"BGRA", len(picture)) + picture)
            time.sleep(1 / 30)
    except OSError:
        pass
    finally:
        connection.close()


def announce(port, listen_port):
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sender.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    name = (socket.gethostname() + " (hostile)").encode()
    datagram = b"VNDA" + bytes([1, 1]) + struct.pack(">HH", listen_port, len(name)) + name
    while True:
        sender.sendto(datagram, ("127.255.255.255", port))
        time.sleep(1)


def main():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    listen_port = listener.getsockname()[1]
    print("port", listen_port, flush=True)
    if len(sys.argv) > 1:
        threading.Thread(target=announce, args=(int(sys.argv[1]), listen_port), daemon=True).start()
    served = 0
    while True:
        connection, _ = listener.accept()
        lie = LIES[served] if served < len(LIES) else None
        served += 1
        threading.Thread(target=serve, args=(connection, lie), daemon=True).start()


if __name__ == "__main__":
    main()
