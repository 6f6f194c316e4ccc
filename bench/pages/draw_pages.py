#!/usr/bin/python3
"""Draws whole Go figures as books print them, then scans and photographs
them, to measure the reader of pages against the kifu each was drawn from.

    draw_pages.py OUTDIR [--per-class N] [--seed N] [--fonts LIST]

writes OUTDIR/CLASS/NAME.png or .jpg, and beside each NAME.kifu (what the
figure shows, in the plain kifu format) and NAME.json (the board's corners
in the image, the face and the look drawn). The classes: clean-600,
clean-300, clean-200, clean-150 (dpi), scan (a degraded 300 dpi scan:
blur, noise, JPEG, a small rotation, yellowed paper, the page behind
showing through) and photo (a phone's: the page in perspective on a table,
uneven light). The drawing is OpenCV's and FreeType's, nothing of Tovaline's.
"""
import argparse
import json
import math
import os
import random
import sys

import cv2
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_ROOTS = ["/usr/share/fonts", "/usr/share/texmf/fonts", "/usr/local/share/fonts"]
COLUMNS = "ABCDEFGHJKLMNOPQRST"
CLASSES = ["clean-600", "clean-300", "clean-200", "clean-150", "scan", "photo"]
HOSHI = {19: [3, 9, 15], 13: [3, 6, 9], 9: [2, 4, 6]}
HANDICAP = [(3, 15), (15, 3), (15, 15), (3, 3), (9, 9), (9, 3), (9, 15), (3, 9), (15, 9)]


def installed_fonts():
    found = {}
    for root in FONT_ROOTS:
        for folder, _, files in os.walk(root):
            for name in files:
                found.setdefault(name, os.path.join(folder, name))
    return found


_faces = {}


def face(path):
    if path not in _faces:
        f = cv2.freetype.createFreeType2()
        f.loadFontData(path, 0)
        _faces[path] = f
    return _faces[path]


def text_ink(path, text, height):
    """The text's ink (0..1), cropped, drawn at about this cap height."""
    big = 96
    canvas = np.zeros((big * 2, big * (len(text) + 2), 3), np.uint8)
    face(path).putText(canvas, text, (big // 2, big * 3 // 2), big, (255, 255, 255), -1, cv2.LINE_AA, True)
    ink = canvas[:, :, 0]
    ys, xs = np.nonzero(ink > 20)
    if len(xs) == 0:
        return None
    ink = ink[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    scale = height / ink.shape[0]
    w = max(1, int(round(ink.shape[1] * scale)))
    return cv2.resize(ink, (w, max(1, int(round(height)))), interpolation=cv2.INTER_AREA).astype(np.float32) / 255


def put(img, ink, cx, cy, colour, squeeze=1.0, widest=None):
    if ink is None:
        return
    h, w = ink.shape
    if squeeze != 1.0 or (widest and w > widest):
        w2 = int(w * squeeze)
        if widest:
            w2 = min(w2, int(widest))
        ink = cv2.resize(ink, (max(1, w2), h), interpolation=cv2.INTER_AREA)
        h, w = ink.shape
    x0, y0 = int(round(cx - w / 2)), int(round(cy - h / 2))
    x1, y1 = max(0, x0), max(0, y0)
    x2, y2 = min(img.shape[1], x0 + w), min(img.shape[0], y0 + h)
    if x2 <= x1 or y2 <= y1:
        return
    a = ink[y1 - y0:y2 - y0, x1 - x0:x2 - x0]
    img[y1:y2, x1:x2] = img[y1:y2, x1:x2] * (1 - a) + colour * a


def play_game(rng, size, moves, handicap):
    """Moves on distinct points, none capturing and none suicide, so that the
    figure alone is the whole game."""
    board = {}
    for p in HANDICAP[:handicap]:
        board[p] = "B"
    order = []
    colour = "W" if handicap else "B"

    def group_liberties(start, b):
        c = b[start]
        seen, stack, libs = {start}, [start], set()
        while stack:
            x, y = stack.pop()
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if not (0 <= n[0] < size and 0 <= n[1] < size):
                    continue
                if n not in b:
                    libs.add(n)
                elif b[n] == c and n not in seen:
                    seen.add(n)
                    stack.append(n)
        return libs

    tries = 0
    while len(order) < moves and tries < moves * 50:
        tries += 1
        if order and rng.random() < 0.7:
            x, y = rng.choice(order)[0]
            p = (min(size - 1, max(0, x + rng.randint(-3, 3))), min(size - 1, max(0, y + rng.randint(-3, 3))))
        else:
            p = (rng.randint(2, size - 3), rng.randint(2, size - 3))
        if p in board:
            continue
        board[p] = colour
        fine = bool(group_liberties(p, board))
        x, y = p
        for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if n in board and board[n] != colour and not group_liberties(n, board):
                fine = False
        if not fine:
            del board[p]
            continue
        order.append((p, colour))
        colour = "W" if colour == "B" else "B"
    return board, order


def kifu_text(size, board, order, handicap, caption):
    number = {p: i + 1 for i, (p, _) in enumerate(order)}
    lines = ["Black", "White", caption, str(size)]
    for y in range(size):
        row = []
        for x in range(size):
            p = (x, y)
            row.append(str(number[p]) if p in number else "H" if p in board else "0")
        lines.append(" ".join(e.rjust(3) for e in row))
    return "\n".join(lines) + "\n"


def draw_figure(rng, dpi, fonts, size=19):
    """A white page with one figure, its caption and notes; the board's
    corners (the outer grid points) in pixels."""
    look = {
        "font": os.path.basename(rng.choice(fonts)),
        "spacing_mm": rng.uniform(4.6, 6.0),
        "line": rng.uniform(0.08, 0.2),
        "edge": rng.uniform(1.0, 2.5),
        "stone": rng.uniform(0.9, 1.0),
        "shaded": rng.random() < 0.25,
        "coordinates": rng.random() < 0.5,
        "outline": rng.uniform(0.08, 0.2),
        "number": rng.uniform(0.42, 0.55),
        "hoshi": rng.uniform(0.08, 0.16),
    }
    path = fonts_by_name[look["font"]]
    px = dpi / 25.4
    s = look["spacing_mm"] * px
    margin = int(s * (3 if look["coordinates"] else 1.5))
    board_px = s * (size - 1)
    width = int(board_px + 2 * margin)
    caption_h = int(s * 1.6)
    notes_h = int(s * 3.2)
    height = int(board_px + 2 * margin + caption_h + notes_h)
    img = np.full((height, width), 255.0, np.float32)
    ox, oy = margin, margin + caption_h
    handicap = rng.choice([0, 0, 0, 0, 2, 3, 4, 5, 9]) if size == 19 else 0
    moves = rng.randint(20, 150)
    board, order = play_game(rng, size, moves, handicap)
    first, last = 1, len(order)
    caption = f"Figure {rng.randint(1, 9)} ({first}\u2013{last})"
    # The grid, its edge heavier, the hoshi.
    thin = max(1, int(round(look["line"] * px)))
    thick = max(thin, int(round(look["line"] * look["edge"] * px)))
    for i in range(size):
        t = thick if i in (0, size - 1) else thin
        y = int(round(oy + i * s))
        cv2.line(img, (int(ox), y), (int(round(ox + board_px)), y), 0, t, cv2.LINE_AA)
        x = int(round(ox + i * s))
        cv2.line(img, (x, int(oy)), (x, int(round(oy + board_px))), 0, t, cv2.LINE_AA)
    for hx in HOSHI.get(size, []):
        for hy in HOSHI.get(size, []):
            cv2.circle(img, (int(round(ox + hx * s)), int(round(oy + hy * s))), max(1, int(look["hoshi"] * s)), 0, -1,
                       cv2.LINE_AA)
    if look["coordinates"]:
        for i in range(size):
            put(img, text_ink(path, COLUMNS[i], s * 0.4), ox + i * s, oy - s * 1.2, 0)
            put(img, text_ink(path, COLUMNS[i], s * 0.4), ox + i * s, oy + board_px + s * 1.2, 0)
            put(img, text_ink(path, str(size - i), s * 0.4), ox - s * 1.4, oy + i * s, 0)
            put(img, text_ink(path, str(size - i), s * 0.4), ox + board_px + s * 1.4, oy + i * s, 0)
    number = {p: i + 1 for i, (p, _) in enumerate(order)}
    r = s * look["stone"] / 2
    outline = max(1, int(round(look["outline"] * px)))
    for p, colour in board.items():
        cx, cy = ox + p[0] * s, oy + p[1] * s
        centre = (int(round(cx * 4)), int(round(cy * 4)))
        if colour == "B":
            cv2.circle(img, centre, int(r * 4), 0, -1, cv2.LINE_AA, shift=2)
            if look["shaded"]:
                cv2.circle(img, (int((cx - r * 0.35) * 4), int((cy - r * 0.35) * 4)), int(r * 4 * 0.25), 70, -1,
                           cv2.LINE_AA, shift=2)
        else:
            cv2.circle(img, centre, int(r * 4), 255, -1, cv2.LINE_AA, shift=2)
            cv2.circle(img, centre, int((r - outline / 2) * 4), 0, outline, cv2.LINE_AA, shift=2)
        if p in number:
            text = str(number[p])
            fit = s * look["number"] * (0.85 if len(text) == 3 else 1)
            put(img, text_ink(path, text, fit), cx, cy, 255 if colour == "B" else 0, widest=r * 1.6)
    put(img, text_ink(path, caption, s * 0.55), width / 2, margin * 0.6 + caption_h / 2, 0)
    notes = [f"{rng.randint(first, last)}: a slack move.", f"{rng.randint(first, last)} is the vital point."]
    for i, note in enumerate(notes):
        ink = text_ink(path, note, s * 0.45)
        if ink is not None:
            put(img, ink, margin + ink.shape[1] / 2, oy + board_px + margin + s * (0.6 + 0.9 * i), 0)
    corners = [[ox, oy], [ox + board_px, oy], [ox + board_px, oy + board_px], [ox, oy + board_px]]
    kifu = kifu_text(size, board, order, handicap, caption)
    return img, corners, kifu, look


def scan(rng, img, corners):
    h, w = img.shape
    angle = rng.uniform(-1.5, 1.5)
    m = cv2.getRotationMatrix2D((w / 2, h / 2), angle, 1.0)
    img = cv2.warpAffine(img, m, (w, h), borderValue=255)
    corners = [list(m @ np.array([x, y, 1.0])) for x, y in corners]
    # Show-through: the page behind, mirrored and faint.
    ghost = cv2.flip(img, 1)
    img = img - rng.uniform(0.04, 0.12) * (255 - cv2.GaussianBlur(ghost, (0, 0), 2.5))
    img = cv2.GaussianBlur(img, (0, 0), rng.uniform(0.6, 1.3))
    paper = np.array([rng.uniform(200, 225), rng.uniform(225, 240), rng.uniform(238, 250)], np.float32)  # BGR, yellowed
    colour = img[:, :, None] / 255.0 * paper[None, None, :]
    colour += np.random.default_rng(rng.randint(0, 1 << 30)).normal(0, rng.uniform(3, 9), colour.shape)
    return np.clip(colour, 0, 255).astype(np.uint8), corners, rng.randint(45, 85)


def photo(rng, img, corners):
    h, w = img.shape
    page = np.clip(img, 0, 255)
    page = np.dstack([page * 0.96, page * 0.97, page]).astype(np.float32)
    W, H = int(w * 1.4), int(h * 1.3)
    table = np.zeros((H, W, 3), np.float32)
    table[:] = [rng.uniform(40, 120), rng.uniform(60, 140), rng.uniform(80, 170)]
    src = np.float32([[0, 0], [w, 0], [w, h], [0, h]])
    jitter = lambda: rng.uniform(-0.07, 0.07)
    dst = np.float32([[W * (0.12 + jitter()), H * (0.1 + jitter())], [W * (0.88 + jitter()), H * (0.1 + jitter())],
                      [W * (0.9 + jitter()), H * (0.92 + jitter())], [W * (0.1 + jitter()), H * (0.9 + jitter())]])
    m = cv2.getPerspectiveTransform(src, dst)
    warped = cv2.warpPerspective(page, m, (W, H), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_CONSTANT,
                                 borderValue=(-1, -1, -1))
    mask = (warped[:, :, 0] >= 0)[:, :, None]
    img = np.where(mask, warped, table)
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    lx, ly = rng.uniform(0, W), rng.uniform(0, H)
    light = 1 - rng.uniform(0.2, 0.5) * np.sqrt(((xx - lx) / W) ** 2 + ((yy - ly) / H) ** 2)
    img = img * light[:, :, None] * rng.uniform(0.8, 1.0)
    img = cv2.GaussianBlur(img, (0, 0), rng.uniform(0.6, 1.6))
    img += np.random.default_rng(rng.randint(0, 1 << 30)).normal(0, rng.uniform(3, 8), img.shape)
    pts = cv2.perspectiveTransform(np.float32(corners).reshape(-1, 1, 2), m).reshape(-1, 2)
    return np.clip(img, 0, 255).astype(np.uint8), [list(map(float, p)) for p in pts], rng.randint(60, 90)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--per-class", type=int, default=10)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--fonts", default=os.path.join(HERE, "fonts.txt"))
    args = parser.parse_args()
    installed = installed_fonts()
    global fonts_by_name
    fonts_by_name = {}
    for entry in open(args.fonts, encoding="utf-8"):
        entry = entry.split("#")[0].strip()
        if entry:
            if entry not in installed:
                sys.exit(f"draw_pages.py: error: font {entry} is not installed")
            fonts_by_name[entry] = installed[entry]
    fonts = list(fonts_by_name.values())
    for cls in CLASSES:
        folder = os.path.join(args.outdir, cls)
        os.makedirs(folder, exist_ok=True)
        rng = random.Random(f"{args.seed}-{cls}")
        for i in range(args.per_class):
            dpi = int(cls.split("-")[1]) if cls.startswith("clean") else 300
            img, corners, kifu, look = draw_figure(rng, dpi, fonts)
            name = f"{cls}-{i + 1:03d}"
            if cls == "scan":
                out, corners, quality = scan(rng, img, corners)
            elif cls == "photo":
                out, corners, quality = photo(rng, img, corners)
            else:
                out, quality = np.clip(img, 0, 255).astype(np.uint8), None
            if quality:
                cv2.imwrite(os.path.join(folder, name + ".jpg"), out, [cv2.IMWRITE_JPEG_QUALITY, quality])
            else:
                cv2.imwrite(os.path.join(folder, name + ".png"), out)
            with open(os.path.join(folder, name + ".kifu"), "w", encoding="utf-8") as f:
                f.write(kifu)
            look.update({"dpi": dpi, "corners": [[round(float(x), 1), round(float(y), 1)] for x, y in corners]})
            with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
                json.dump(look, f, indent=1)
                f.write("\n")


if __name__ == "__main__":
    main()
