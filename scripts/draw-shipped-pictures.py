#!/usr/bin/env python3
"""Draws the pictures shipped beside the program in resources/ (read from files at run
time, so PNG rather than the SVG drawings that are compiled in): the library's tool
thumbnails and the caption preview's background tile.

They are line drawings in the colours and line weight of resources/compiled/icons/
(grey #8C9BAD, blue #3B8FE0), drawn eight times larger and scaled down for smooth edges.
Run it after changing a drawing and commit the PNG files it writes:

    python3 scripts/draw-shipped-pictures.py
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
SCALE = 8
GREY = (0x8C, 0x9B, 0xAD, 255)
BLUE = (0x3B, 0x8F, 0xE0, 255)


class Canvas:
    """A square picture drawn in the units of a 32 x 32 icon grid."""

    def __init__(self, size):
        self.size = size
        self.unit = size * SCALE / 32.0
        self.image = Image.new("RGBA", (size * SCALE, size * SCALE), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def _p(self, x, y):
        return (x * self.unit, y * self.unit)

    def _dot(self, x, y, width, colour):
        r = width * self.unit / 2
        cx, cy = self._p(x, y)
        self.draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour)

    def line(self, points, colour=GREY, width=2.0):
        """A polyline with round caps and joins."""
        self.draw.line([self._p(x, y) for x, y in points], fill=colour, width=round(width * self.unit))
        for x, y in points:
            self._dot(x, y, width, colour)

    def rect(self, x, y, w, h, radius=0.0, colour=GREY, width=2.0):
        box = (*self._p(x, y), *self._p(x + w, y + h))
        self.draw.rounded_rectangle(box, radius=radius * self.unit, outline=colour, width=round(width * self.unit))

    def circle(self, cx, cy, r, colour=GREY, width=2.0, fill=None):
        half = width / 2
        box = (*self._p(cx - r - half, cy - r - half), *self._p(cx + r + half, cy + r + half))
        self.draw.ellipse(box, outline=colour, fill=fill, width=round(width * self.unit))

    def arc(self, cx, cy, r, start, end, colour=GREY, width=2.0):
        """Degrees clockwise from three o'clock, as PIL counts them."""
        half = width / 2
        box = (*self._p(cx - r - half, cy - r - half), *self._p(cx + r + half, cy + r + half))
        self.draw.arc(box, start, end, fill=colour, width=round(width * self.unit))

    def polygon(self, points, colour=BLUE):
        self.draw.polygon([self._p(x, y) for x, y in points], fill=colour)

    def save(self, relative):
        path = os.path.join(ROOT, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.image.resize((self.size, self.size), Image.LANCZOS).save(path, optimize=True)


def caption():
    c = Canvas(48)
    c.rect(3, 8, 26, 16)
    c.line([(8, 14), (24, 14)], BLUE)
    c.line([(8, 19), (18, 19)], BLUE)
    c.save("tool/subtitle_48.png")


def clock():
    c = Canvas(48)
    c.circle(16, 16, 12)
    c.line([(16, 9), (16, 16), (21, 19)], BLUE)
    c.save("tool/clock_48.png")


def video_capture():
    c = Canvas(48)
    c.rect(3, 9, 18, 14, radius=2)
    c.line([(21, 14), (29, 10), (29, 22), (21, 18), (21, 14)], BLUE)
    c.save("tool/video_capture_48.png")


def audio_capture():
    c = Canvas(48)
    c.rect(12, 4, 8, 14, radius=4)
    c.arc(16, 15, 8, 0, 180, BLUE)
    c.line([(16, 23), (16, 28)], BLUE)
    c.line([(11, 28), (21, 28)], BLUE)
    c.save("tool/audio_capture.png")


def caption_background():
    """The preview repeats this tile behind the caption: the usual grey check board that
    says "transparent", two shades apart so that white and black text both read on it."""
    tile = Image.new("RGBA", (16, 16), (0x9A, 0x9A, 0x9A, 255))
    draw = ImageDraw.Draw(tile)
    draw.rectangle((0, 0, 7, 7), fill=(0x66, 0x66, 0x66, 255))
    draw.rectangle((8, 8, 15, 15), fill=(0x66, 0x66, 0x66, 255))
    path = os.path.join(ROOT, "SubtitleBg", "16px.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tile.save(path, optimize=True)


if __name__ == "__main__":
    caption()
    clock()
    video_capture()
    audio_capture()
    caption_background()
