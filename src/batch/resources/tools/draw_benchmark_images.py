#!/usr/bin/env python3
"""Draws the benchmark window's gauge and star pictures (RGBA PNG).

  draw_benchmark_images.py OUTDIR

Tacho.png (63 x 63): a dark dial with a red-yellow-green scale from -120 to
+120 degrees; Star000/025/050/075/100.png (20 x 20): a star empty, a quarter,
half, three quarters and fully filled from the left.
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def blend(px, w, x, y, rgba, cover):
    if cover <= 0:
        return
    i = (y * w + x) * 4
    a = rgba[3] / 255.0 * cover
    da = px[i + 3] / 255.0
    oa = a + da * (1 - a)
    for c in range(3):
        src = rgba[c]
        dst = px[i + c]
        px[i + c] = int(round((src * a + dst * da * (1 - a)) / oa)) if oa > 0 else 0
    px[i + 3] = int(round(oa * 255))


def raster(w, h, inside, rgba, px, n=4):
    for y in range(h):
        for x in range(w):
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    if inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n):
                        hits += 1
            blend(px, w, x, y, rgba, hits / (n * n))


def in_polygon(pts, x, y):
    c = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def gauge(path):
    w = h = 63
    px = bytearray(w * h * 4)
    cx = cy = 31.5
    raster(w, h, lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= 30.5 ** 2, (140, 140, 140, 255), px)
    raster(w, h, lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= 29 ** 2, (24, 24, 24, 235), px)

    def scale(x, y):
        r = math.hypot(x - cx, y - cy)
        if r < 23 or r > 27:
            return None
        a = math.degrees(math.atan2(x - cx, -(y - cy)))  # 0 up, clockwise positive
        return a if -120 <= a <= 120 else None

    def colour(a):
        f = (a + 120) / 240 * 2
        i = min(int(f), 1)
        u = f - i
        r = (255, 255, 0)
        g = (0, 255, 255)
        return (int(r[i + 1] * u + r[i] * (1 - u)), int(g[i + 1] * u + g[i] * (1 - u)), 0)

    for y in range(h):
        for x in range(w):
            hits = 0
            acc = [0, 0, 0]
            for sy in range(4):
                for sx in range(4):
                    a = scale(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)
                    if a is not None:
                        hits += 1
                        c = colour(a)
                        for k in range(3):
                            acc[k] += c[k]
            if hits:
                blend(px, w, x, y, (acc[0] // hits, acc[1] // hits, acc[2] // hits, 255), hits / 16)
    for a in range(-120, 121, 30):
        t = math.radians(a)
        x0, y0 = cx + math.sin(t) * 18, cy - math.cos(t) * 18
        x1, y1 = cx + math.sin(t) * 22, cy - math.cos(t) * 22

        def tick(x, y, x0=x0, y0=y0, x1=x1, y1=y1):
            dx, dy = x1 - x0, y1 - y0
            u = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - (x0 + u * dx), y - (y0 + u * dy)) <= 0.8

        raster(w, h, tick, (210, 210, 210, 255), px)
    raster(w, h, lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= 4 ** 2, (90, 90, 90, 255), px)
    write_png(path, w, h, px)


def star(path, fill):
    w = h = 20
    px = bytearray(w * h * 4)
    pts = []
    for k in range(10):
        r = 9.5 if k % 2 == 0 else 4.0
        t = math.radians(-90 + 36 * k)
        pts.append((10 + r * math.cos(t), 10.5 + r * math.sin(t)))
    raster(w, h, lambda x, y: in_polygon(pts, x, y), (150, 150, 150, 255), px)
    inner = [(10 + (x - 10) * 0.85, 10.5 + (y - 10.5) * 0.85) for x, y in pts]
    raster(w, h, lambda x, y: in_polygon(inner, x, y), (58, 58, 58, 255), px)
    if fill > 0:
        limit = 20 * fill
        raster(w, h, lambda x, y: x <= limit and in_polygon(pts, x, y), (240, 190, 32, 255), px)
    write_png(path, w, h, px)


def main():
    out = sys.argv[1]
    gauge(os.path.join(out, "Tacho.png"))
    for name, f in (("Star000", 0), ("Star025", 0.25), ("Star050", 0.5), ("Star075", 0.75), ("Star100", 1.0)):
        star(os.path.join(out, name + ".png"), f)


if __name__ == "__main__":
    main()
