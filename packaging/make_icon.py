#!/usr/bin/env python3
"""Draws the RoboDig icon (a yellow excavator with a robot's eye on a blue tile) at the
sizes the desktop asks for. Run from this folder; writes robodig-<size>.png."""
import struct
import zlib

S = 512  # drawing grid; every size is a box-filtered reduction of it


def draw():
    px = [[(0, 0, 0, 0)] * S for _ in range(S)]
    k = S / 128

    def inside_round(x, y, r=22 * k):
        cx = min(max(x, r), S - 1 - r)
        cy = min(max(y, r), S - 1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    for y in range(S):
        for x in range(S):
            if inside_round(x, y):
                t = y / S
                px[y][x] = (int(30 + 40 * t), int(60 + 50 * t), int(110 + 60 * t), 255)

    def rect(x0, y0, x1, y1, c):
        for y in range(int(y0 * k), int(y1 * k)):
            for x in range(int(x0 * k), int(x1 * k)):
                if inside_round(x, y):
                    px[y][x] = c

    def circle(cx, cy, r, c):
        cx, cy, r = cx * k, cy * k, r * k
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x < S and 0 <= y < S:
                    px[y][x] = c

    def line(x0, y0, x1, y1, w, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) * 2 + 1
        for i in range(n + 1):
            t = i / n
            circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w, c)

    yellow, dark, grey = (246, 196, 32, 255), (40, 40, 46, 255), (90, 92, 100, 255)
    rect(0, 104, 128, 128, (80, 62, 40, 255))   # ground
    rect(18, 86, 84, 100, dark)                 # tracks
    for cx in (26, 40, 54, 68, 78):
        circle(cx, 93, 5, grey)
    rect(24, 62, 78, 86, yellow)                # body
    rect(28, 46, 54, 64, yellow)                # cab
    rect(32, 50, 50, 60, (150, 210, 240, 255))  # window
    line(74, 66, 96, 34, 4, yellow)             # boom
    line(96, 34, 108, 70, 3, yellow)            # arm
    for i in range(7):
        line(100 + i, 70, 108, 80, 1, dark)     # bucket
    circle(41, 55, 2, (255, 80, 60, 255))       # the robot's eye
    return px


def reduce(px, size):
    f = S // size
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for dy in range(f):
                for dx in range(f):
                    r, g, b, a = px[y * f + dy][x * f + dx]
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = f * f
            a = acc[3] / n
            row.append(tuple(int(round(c / acc[3])) if acc[3] else 0 for c in acc[:3]) + (int(round(a)),))
        out.append(row)
    return out


def write_png(path, px):
    h, w = len(px), len(px[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


if __name__ == "__main__":
    big = draw()
    for size in (48, 64, 128, 256):
        write_png(f"robodig-{size}.png", reduce(big, size))
