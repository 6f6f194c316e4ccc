#!/usr/bin/python3
"""Draws stones with numbers, marks or nothing on them, as books print
them and as scans and photos degrade them, into sheets for the trainer.

    render_stones.py OUTDIR COUNT [--fonts LIST] [--seed N] [--jobs N] [--look LOOK] [--labels A,B,...]

writes OUTDIR/sheet-NNN.png (cells of CELL x CELL pixels, each one stone's
bounding square at its own size in the top left corner) and
OUTDIR/faces.tsv: sheet, x, y, width, height, colour (B or W), label (the
number, the mark, or empty for a blank stone). Fonts are named by file in
LIST and found under the system's font folders.
"""
import argparse
import math
import multiprocessing
import os
import random
import sys

import cv2
import numpy as np

CELL = 128
PER_SHEET = 16 * 16
MARK_SHAPES = ["△", "□", "○", "×"]
LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)] + [chr(c) for c in range(ord("a"), ord("z") + 1)]

_fonts = {}


def font(path):
    if path not in _fonts:
        face = cv2.freetype.createFreeType2()
        face.loadFontData(path, 0)
        _fonts[path] = face
    return _fonts[path]


def text_mask(path, text):
    """The text drawn big in white on black, cropped to its ink."""
    height = 96
    canvas = np.zeros((height * 2, height * (len(text) + 2), 3), np.uint8)
    font(path).putText(canvas, text, (height // 2, height * 3 // 2), height, (255, 255, 255), -1, cv2.LINE_AA, True)
    canvas = canvas[:, :, 0]
    ys, xs = np.nonzero(canvas > 40)
    if len(xs) == 0:
        return None
    return canvas[ys.min():ys.max() + 1, xs.min():xs.max() + 1]


def shape_mask(mark, rng):
    size = 96
    thickness = rng.randint(6, 14)
    canvas = np.zeros((size + 2 * thickness, size + 2 * thickness), np.uint8)
    o = thickness
    if mark == "△":
        pts = np.array([[o + size // 2, o], [o, o + size], [o + size, o + size]], np.int32)
        if rng.random() < 0.3:
            cv2.fillPoly(canvas, [pts], 255, cv2.LINE_AA)
        else:
            cv2.polylines(canvas, [pts], True, 255, thickness, cv2.LINE_AA)
    elif mark == "□":
        if rng.random() < 0.3:
            cv2.rectangle(canvas, (o, o), (o + size, o + size), 255, -1, cv2.LINE_AA)
        else:
            cv2.rectangle(canvas, (o, o), (o + size, o + size), 255, thickness, cv2.LINE_AA)
    elif mark == "○":
        cv2.circle(canvas, (o + size // 2, o + size // 2), size // 2, 255, thickness, cv2.LINE_AA)
    else:
        cv2.line(canvas, (o, o), (o + size, o + size), 255, thickness, cv2.LINE_AA)
        cv2.line(canvas, (o + size, o), (o, o + size), 255, thickness, cv2.LINE_AA)
    ys, xs = np.nonzero(canvas > 40)
    return canvas[ys.min():ys.max() + 1, xs.min():xs.max() + 1]


def pick_label(rng):
    r = rng.random()
    if r < 0.06:
        return ""
    if r < 0.10:
        return rng.choice(MARK_SHAPES)
    if r < 0.16:
        return rng.choice(LETTERS)
    digits = rng.choices([1, 2, 3], [0.2, 0.4, 0.4])[0]
    low, high = [(1, 9), (10, 99), (100, 999)][digits - 1]
    return str(rng.randint(low, high))


def face(rng, fonts, label, black, symbol_fonts, look):
    """One stone's bounding square, grey, at a size of its own."""
    scale = 4  # drawn big, then reduced: the strokes are anti-aliased as a printer's are
    diameter = rng.randint(30, 110)
    big = diameter * scale
    margin = int(big * rng.uniform(0.04, 0.16))
    side = big + 2 * margin
    paper = rng.uniform(200, 252)
    ink = rng.uniform(0, 60)
    img = np.full((side, side), paper, np.float32)
    c = side / 2 + rng.uniform(-0.09, 0.09) * big, side / 2 + rng.uniform(-0.09, 0.09) * big
    centre = (int(c[0]), int(c[1]))
    radius = big // 2 - int(big * rng.uniform(0.0, 0.04))
    line = max(1, int(scale * rng.uniform(0.5, 2.0)))
    # The grid lines through the point (the board's edge may stop one of them).
    if rng.random() < 0.9:
        cv2.line(img, (0, centre[1]), (side if rng.random() < 0.8 else centre[0], centre[1]), ink, line)
        cv2.line(img, (centre[0], 0 if rng.random() < 0.8 else centre[1]), (centre[0], side), ink, line)
    if rng.random() < 0.1:  # a neighbour's edge in the corner
        cv2.circle(img, (side + int(big * 0.4), side + int(big * 0.4)), radius, ink, -1, cv2.LINE_AA)
    disc = np.zeros_like(img)
    cv2.circle(disc, centre, radius, 1.0, -1, cv2.LINE_AA)
    if black:
        stone = rng.uniform(0, 70)
        numbercolour = rng.uniform(max(stone + 130, 190), 255)
    else:
        stone = rng.uniform(max(paper - 25, 215), 255)
        numbercolour = rng.uniform(0, 70)
    surface = np.full_like(img, stone)
    if rng.random() < 0.25:  # shading: a soft highlight towards the upper left
        yy, xx = np.mgrid[0:side, 0:side].astype(np.float32)
        hx, hy = c[0] - radius * 0.35, c[1] - radius * 0.35
        d = np.sqrt((xx - hx) ** 2 + (yy - hy) ** 2) / (radius * 1.6)
        amount = rng.uniform(20, 70) if black else -rng.uniform(10, 50)
        surface = surface + amount * np.clip(1 - d, 0, 1)
    img = img * (1 - disc) + surface * disc
    if not black or rng.random() < 0.3:
        cv2.circle(img, centre, radius, ink if not black else min(ink, stone), max(1, int(scale * rng.uniform(0.5, 2.5))), cv2.LINE_AA)

    if label:
        if label in MARK_SHAPES and (rng.random() < 0.6 or not symbol_fonts):
            mask = shape_mask(label, rng)
            fit_h = rng.uniform(0.38, 0.6)
        else:
            path = rng.choice(symbol_fonts if label in MARK_SHAPES else fonts)
            mask = text_mask(path, label)
            if mask is None:
                return None
            fit_h = rng.uniform(0.36, 0.62) if len(label) < 3 else rng.uniform(0.3, 0.5)
        h, w = mask.shape
        target_h = fit_h * big
        squeeze = rng.uniform(0.75, 1.0) if len(label) == 3 and rng.random() < 0.4 else 1.0
        target_w = w * target_h / h * squeeze
        widest = big * rng.uniform(0.72, 0.86)
        if target_w > widest:
            target_h *= widest / target_w
            target_w = widest
        mask = cv2.resize(mask, (max(2, int(target_w)), max(2, int(target_h))), interpolation=cv2.INTER_AREA)
        h, w = mask.shape
        x0 = min(max(0, int(c[0] - w / 2 + rng.uniform(-0.04, 0.04) * big)), side - w)
        y0 = min(max(0, int(c[1] - h / 2 + rng.uniform(-0.04, 0.04) * big)), side - h)
        alpha = mask.astype(np.float32) / 255
        region = img[y0:y0 + h, x0:x0 + w]
        img[y0:y0 + h, x0:x0 + w] = region * (1 - alpha) + numbercolour * alpha
    return degrade(rng, img, scale, side, look)


# How each look degrades the face: the chance of a small rotation and its
# reach (degrees), of uneven light, of the page behind showing through; the
# sizes the stone is cut at (px); the blur (of the stone's size / 40), the
# noise (grey levels), the chance of JPEG and its qualities.
LOOKS = {
    "mixed": dict(turn=(0.5, 4), light=0.3, ghost=0.15, sizes=[(14, 30), (24, 60), (40, 120)],
                  blur=[0, 0, (0.3, 1.2)], noise=[0, (2, 14)], jpeg=(0.4, 25, 90)),
    "clean": dict(turn=(0, 0), light=0, ghost=0, sizes=[(26, 40), (40, 60), (60, 120)],
                  blur=[0], noise=[0], jpeg=(0, 0, 0)),
    "scan": dict(turn=(1, 1.5), light=0.2, ghost=0.3, sizes=[(24, 40), (40, 64)],
                 blur=[(0.3, 0.9)], noise=[(3, 9)], jpeg=(1, 45, 85)),
    "photo": dict(turn=(1, 3), light=1, ghost=0, sizes=[(18, 30), (26, 44)],
                  blur=[(0.5, 1.3)], noise=[(3, 9)], jpeg=(1, 60, 90)),
}


def pick(rng, choices):
    choice = rng.choice(choices)
    return rng.uniform(*choice) if isinstance(choice, tuple) else choice


def degrade(rng, img, scale, side, look):
    if rng.random() < look["turn"][0]:  # small rotation and scale about the centre
        reach = look["turn"][1]
        m = cv2.getRotationMatrix2D((side / 2, side / 2), rng.uniform(-reach, reach), rng.uniform(0.95, 1.05))
        img = cv2.warpAffine(img, m, (side, side), borderMode=cv2.BORDER_REPLICATE)
    if rng.random() < look["light"]:  # uneven light
        yy, xx = np.mgrid[0:side, 0:side].astype(np.float32) / side
        a, b = rng.uniform(-1, 1), rng.uniform(-1, 1)
        img = img * (1 - rng.uniform(0, 0.35) * (0.5 + 0.5 * (a * xx + b * yy)))
    if rng.random() < look["ghost"]:  # the page behind showing through
        ghost = np.zeros_like(img)
        cv2.putText(ghost, str(rng.randint(1, 300)), (int(side * 0.2), int(side * 0.7)), cv2.FONT_HERSHEY_SIMPLEX,
                    side / 60, 1.0, max(1, side // 25), cv2.LINE_AA)
        img = img - rng.uniform(10, 35) * cv2.GaussianBlur(ghost, (0, 0), side / 60)
    size = rng.randint(*rng.choice(look["sizes"]))
    img = cv2.resize(np.clip(img, 0, 255), (size, size), interpolation=cv2.INTER_AREA)
    blur = pick(rng, look["blur"]) * size / 40
    if blur > 0.2:
        img = cv2.GaussianBlur(img, (0, 0), blur)
    noise = pick(rng, look["noise"])
    if noise:
        img = img + np.random.default_rng(rng.randint(0, 1 << 30)).normal(0, noise, img.shape)
    img = np.clip(img, 0, 255).astype(np.uint8)
    chance, worst, best = look["jpeg"]
    if rng.random() < chance:
        ok, data = cv2.imencode(".jpg", img, [cv2.IMWRITE_JPEG_QUALITY, rng.randint(worst, best)])
        img = cv2.imdecode(data, cv2.IMREAD_GRAYSCALE)
    return img


def render_sheet(job):
    outdir, number, count, seed, fonts, symbol_fonts, labels, look = job
    rng = random.Random(seed * 100003 + number)
    sheet = np.full((CELL * 16, CELL * 16), 255, np.uint8)
    rows = []
    for i in range(count):
        while True:
            label = labels[(number * PER_SHEET + i) % len(labels)] if labels else pick_label(rng)
            black = rng.random() < 0.5
            img = face(rng, fonts, label, black, symbol_fonts, LOOKS[look])
            if img is not None:
                break
        x, y = (i % 16) * CELL, (i // 16) * CELL
        h, w = img.shape
        sheet[y:y + h, x:x + w] = img
        rows.append(f"sheet-{number:03d}.png\t{x}\t{y}\t{w}\t{h}\t{'B' if black else 'W'}\t{label}\n")
    cv2.imwrite(os.path.join(outdir, f"sheet-{number:03d}.png"), sheet)
    return rows


FONT_ROOTS = ["/usr/share/fonts", "/usr/share/texmf/fonts", "/usr/local/share/fonts"]


def installed_fonts():
    found = {}
    for root in FONT_ROOTS:
        for folder, _, files in os.walk(root):
            for name in files:
                found.setdefault(name, os.path.join(folder, name))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("count", type=int)
    parser.add_argument("--fonts", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "fonts-train.txt"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--look", choices=sorted(LOOKS), default="mixed",
                        help="how the faces are degraded (mixed: every way, for training)")
    parser.add_argument("--labels", help="draw these labels in turn (comma-separated; 'blank' for none)")
    args = parser.parse_args()
    fonts, symbol_fonts = [], []
    installed = installed_fonts()
    for entry in open(args.fonts, encoding="utf-8"):
        entry = entry.split("#")[0].strip()
        if not entry:
            continue
        path = installed.get(entry.lstrip("+"))
        if not path:
            sys.exit(f"render_stones.py: error: font {entry.lstrip('+')} is not installed")
        fonts.append(path)
        if entry.startswith("+"):  # a face that holds the mark shapes
            symbol_fonts.append(path)
    labels = None
    if args.labels:
        labels = ["" if l == "blank" else l for l in args.labels.split(",")]
    os.makedirs(args.outdir, exist_ok=True)
    jobs = []
    for number in range((args.count + PER_SHEET - 1) // PER_SHEET):
        jobs.append((args.outdir, number, min(PER_SHEET, args.count - number * PER_SHEET), args.seed, fonts,
                     symbol_fonts, labels, args.look))
    with multiprocessing.Pool(args.jobs) as pool:
        results = pool.map(render_sheet, jobs)
    with open(os.path.join(args.outdir, "faces.tsv"), "w", encoding="utf-8") as out:
        for rows in results:
            out.writelines(rows)


if __name__ == "__main__":
    main()
