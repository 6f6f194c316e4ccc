#!/usr/bin/env python3
"""How well `kifu2sgf --check` names a typist's slip.

Plants slips of the kinds that typists make into the real games of
tests/data (and into figures typed from them), one per file and then two
far apart, runs `KIFU2SGF --check --format json` on each copy and prints,
as Markdown, for each kind: how often the first error or warning stands at
the planted entry (a reading error on standard error counts, placed as
the findings are), how often the first fix offered gives the file back,
blanks aside (while no finding carries a fix, how often a note stands at
the slip), how many lines the check printed, and with two slips how often
both are named.
Then the check's wall time against the conversion's, file to file.

    bench/slips.py build/default/cli/kifu2sgf [--seed N] [--jobs N]
                   [--cases-per-kind N] [--timing-runs N] [--keep DIR]

--keep DIR leaves the copies there with cases.tsv: for each, where the slip
was planted and where the first error or warning stood. A run is
deterministic for a seed (the timings aside). It asserts nothing: it
measures.
"""

import argparse
import bisect
import glob
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GO_COLUMNS = "ABCDEFGHJKLMNOPQRSTUVWXYZ"
NUMBERINGS = ("absolute", "restarted", "modulo")
DIGIT = re.compile(rb"\d+")
TOKEN = re.compile(rb"\S+")
LINE_END = re.compile(rb"\r\n|\n|\r")


# --- Reading a clean kifu file far enough to plant slips in it ---------------

class Entry:
    """One entry of a grid: where it was typed, its text and its numbers."""

    def __init__(self, figure, line, offset, text):
        self.figure = figure
        self.line = line
        self.offset = offset
        self.text = text
        self.numbers = [(int(m.group()), offset + m.start()) for m in DIGIT.finditer(text)]
        self.letter = text[:1] if text[:1] in (b"H", b"B", b"W") else None
        # The number of an entry that holds one number and nothing else.
        self.single = int(text) if text.isdigit() and int(text) else None


class Note:
    """A note "N at M": its line, its moves and the move it names."""

    def __init__(self, figure, line, offset, text):
        self.figure = figure
        self.line = line
        self.offset = offset
        self.text = text
        found = re.match(rb"\s*([\d,\s]+?)\s*(?:(?:at|=)\s*(\d+)\s*$|at|=|pass)", text, re.I)
        self.moves = [int(n) for n in DIGIT.findall(found.group(1))] if found else []
        self.target = None  # (number, offset, length) when it names a move, not a point
        if found and found.group(2):
            self.target = (int(found.group(2)), offset + found.start(2), len(found.group(2)))


class Lines:
    """A file's lines, to turn offsets into line and column and back."""

    def __init__(self, data):
        self.data = data
        self.lines = []  # (line number, offset, bytes) without the line end
        start = 0
        for end in LINE_END.finditer(data):
            self.lines.append((len(self.lines) + 1, start, data[start:end.start()]))
            start = end.end()
        if start < len(data):
            self.lines.append((len(self.lines) + 1, start, data[start:]))
        self.starts = [start for _, start, _ in self.lines]

    def place(self, offset):
        """The line and column (from 1, in bytes) of an offset."""
        line = max(bisect.bisect_right(self.starts, offset), 1)
        return line, offset - self.starts[line - 1] + 1

    def offset(self, line, column):
        if not 1 <= line <= len(self.lines):
            return None
        return self.lines[line - 1][1] + column - 1


class Layout(Lines):
    """The entries and notes of a clean file, by figure."""

    def __init__(self, data):
        Lines.__init__(self, data)
        self.entries = []
        self.notes = []
        self.figures = 1
        self.size = 0
        self.read()
        self.printed = [set() for _ in range(self.figures)]
        for entry in self.entries:
            self.printed[entry.figure].update(n for n, _ in entry.numbers if n)
        for note in self.notes:
            self.printed[note.figure].update(note.moves)

    def read(self):
        headers = 0
        figure = 0
        wanted = 0
        block = None
        # Remarks stand between the rows only in a game over figures, figure 1's included.
        remarks = any(text.startswith(b"@") for _, _, text in self.lines)
        for number, offset, text in self.lines:
            if headers < 4:
                if text.strip() or headers == 0:
                    headers += 1
                    if headers == 4:
                        self.size = int(text.split()[0])
                        wanted = self.size * self.size
                        block = "grid"
                continue
            if text.startswith(b"@"):
                name = text[1:].split()[0].lower() if text[1:].split() else b""
                if name == b"figure":
                    figure = self.figures
                    self.figures += 1
                    wanted = self.size * self.size
                    block = "grid"
                else:
                    block = name.decode()
                continue
            if text.startswith(b"#") and remarks:
                continue
            if block == "grid" and wanted:
                for m in TOKEN.finditer(text):
                    if wanted:
                        self.entries.append(Entry(figure, number, offset + m.start(), m.group()))
                        wanted -= 1
            elif block == "notes" and text.strip():
                self.notes.append(Note(figure, number, offset, text))


# --- Figures typed from a plain game, as a book prints them ------------------

def record_moves(kifu2sgf, path):
    """The handicap stones and the moves of a file, from its SGF record."""
    sgf = subprocess.run([kifu2sgf, "-o", "-", path], capture_output=True, check=True).stdout.decode("latin-1")
    size = int(re.search(r"SZ\[(\d+)\]", sgf).group(1))
    handicap = []
    setup = re.search(r"AB((?:\[[a-z]{2}\])+)", sgf)
    if setup:
        handicap = re.findall(r"\[([a-z]{2})\]", setup.group(1))
    moves = re.findall(r";([BW])\[([a-z]{0,2})\]", sgf)
    point = lambda letters: (ord(letters[1]) - 97) * size + ord(letters[0]) - 97 if letters else None
    return size, [point(p) for p in handicap], [(colour, point(p)) for colour, p in moves]


def neighbours(point, size):
    row, column = divmod(point, size)
    if row:
        yield point - size
    if row < size - 1:
        yield point + size
    if column:
        yield point - 1
    if column < size - 1:
        yield point + 1


def play(board, point, colour, size):
    """Plays a stone and takes off the groups of the other colour it leaves without liberties
    (the games replayed here are legal: no suicide to undo)."""
    board[point] = colour
    for start in [n for n in neighbours(point, size) if board.get(n) not in (None, colour)]:
        if start not in board:
            continue  # taken off with a group seen from another side
        group, frontier, free = {start}, [start], False
        while frontier:
            for n in neighbours(frontier.pop(), size):
                if n not in board:
                    free = True
                elif board[n] == board[start] and n not in group:
                    group.add(n)
                    frontier.append(n)
        if not free:
            for n in group:
                del board[n]


def go_point(point, size):
    row, column = divmod(point, size)
    return "%s%d" % (GO_COLUMNS[column], size - row)


def printed_number(move, first, numbering):
    if numbering == "restarted":
        return move - first + 1
    if numbering == "modulo":
        return move - 100 * ((first - 1) // 100)
    return move


def figures_of(headers, size, handicap, moves, length, numbering, letters):
    """A game over figures of `length` moves: earlier stones as B/W (letters) or 0."""
    board = {p: "B" for p in handicap}
    out = [h + "\n" for h in headers[:3]] + ["%d\n" % size]
    for first in range(1, len(moves) + 1, length):
        last = min(first + length - 1, len(moves))
        standing = dict(board)
        shown = {}  # point -> the number printed on it in this figure
        grid = {}
        notes = []
        for move in range(first, last + 1):
            colour, point = moves[move - 1]
            number = printed_number(move, first, numbering)
            if point is None:
                notes.append("%d pass" % number)
                continue
            if point in shown:
                notes.append("%d at %d" % (number, shown[point]))
            elif point in standing and first == 1:
                notes.append("%d at %s" % (number, go_point(point, size)))
            else:
                shown[point] = number
                grid[point] = ("%s/%d" % (standing[point], number)) if point in standing and letters else str(number)
            play(board, point, colour, size)
        if first > 1:
            out.append("@figure Figure %d (%d-%d)\n" % ((first - 1) // length + 1, first, last))
        for row in range(size):
            cells = []
            for point in range(row * size, (row + 1) * size):
                if point in grid:
                    cells.append(grid[point])
                elif point in standing:
                    cells.append("H" if first == 1 else standing[point] if letters else "0")
                else:
                    cells.append("0")
            out.append(" ".join("%3s" % c for c in cells) + "\n")
        if notes:
            out.append("@notes\n" + "".join(n + "\n" for n in notes))
    return "".join(out).encode("latin-1")  # the headers' bytes as typed


def read_games(pattern):
    games = []
    for path in sorted(glob.glob(os.path.join(ROOT, pattern))):
        with open(path, "rb") as f:
            games.append((path, os.path.basename(path), f.read()))
    return games


def corpus(kifu2sgf):
    """(name, bytes) of every game: the plain ones, the book's figures, and figures typed from the plain ones."""
    plain = read_games("tests/data/games/*.kifu")
    games = [(name, data) for _, name, data in plain + read_games("tests/data/figures/ear-reddening*.kifu")]
    for path, name, data in plain:
        size, handicap, moves = record_moves(kifu2sgf, path)
        headers = data.decode("latin-1").splitlines()[:3]
        length = {9: 20, 13: 40}.get(size, 50)
        seen = set()
        for numbering in NUMBERINGS:
            for letters in (True, False):
                typed = figures_of(headers, size, handicap, moves, length, numbering, letters)
                if typed not in seen:  # a game of 100 moves or fewer prints the same modulo 100
                    seen.add(typed)
                    stem = name[:-len(".kifu")]
                    games.append(("%s.%s%s.kifu" % (stem, numbering, "" if letters else ".zeros"), typed))
    return games


# --- Slips ----------------------------------------------------------------------

class Plant:
    """Edits of the file's bytes, and the places that name the slip.

    A place is (offset, whole line?) in the clean file's offsets: the entry
    the typist got wrong, or the line a skipped or extra entry is on."""

    def __init__(self, edits, places, lines):
        self.edits = edits  # [(offset, length, bytes)]
        self.places = places  # one list of alternatives for each slip
        self.lines = lines  # the lines the slip touches, to keep two slips apart


def one_digit_changes(number):
    """The numbers one keystroke away: one digit changed, or two next to each other swapped."""
    text = str(number)
    changes = set()
    for i in range(len(text)):
        for d in "0123456789":
            changes.add(text[:i] + d + text[i + 1:])
    for i in range(len(text) - 1):
        changes.add(text[:i] + text[i + 1] + text[i] + text[i + 2:])
    return sorted(int(c) for c in changes if c[0] != "0" and int(c) != number)


def numbered(layout):
    return [(e, n, off) for e in layout.entries for n, off in e.numbers if n]


def plant_digit(layout, rng):
    entry, number, offset = rng.choice(numbered(layout))
    text = str(number)
    if len(text) > 1 and len(set(text)) > 1 and rng.random() < 0.5:
        i = rng.choice([i for i in range(len(text) - 1) if text[i] != text[i + 1]])
        new = text[:i] + text[i + 1] + text[i] + text[i + 2:]
    else:
        i = rng.randrange(len(text))
        digits = [d for d in "0123456789" if d != text[i] and not (i == 0 and d == "0")]
        new = text[:i] + rng.choice(digits) + text[i + 1:]
    return Plant([(offset, len(text), new.encode())], [[(entry.offset, False), (offset, False)]], [entry.line])


def plant_swap(layout, rng):
    singles = {}
    for e in layout.entries:
        if e.single is not None:
            singles[(e.figure, e.single)] = e
    pairs = [(a, singles[(f, n + 1)]) for (f, n), a in singles.items() if (f, n + 1) in singles]
    if not pairs:
        return None
    a, b = rng.choice(pairs)
    return Plant([(a.offset, len(a.text), b.text), (b.offset, len(b.text), a.text)],
                 [[(a.offset, False), (b.offset, False)]], [a.line, b.line])


def plant_skip(layout, rng):
    entry = rng.choice(layout.entries)
    _, start, text = layout.lines[entry.line - 1]
    before = entry.offset - start
    gap = len(text[:before]) - len(text[:before].rstrip())
    if gap:
        return Plant([(entry.offset - gap, gap + len(entry.text), b"")], [[(start, True)]], [entry.line])
    after = text[before + len(entry.text):]
    gap = len(after) - len(after.lstrip())
    return Plant([(entry.offset, len(entry.text) + gap, b"")], [[(start, True)]], [entry.line])


def plant_extra(layout, rng):
    entry = rng.choice(layout.entries)
    start = layout.lines[entry.line - 1][1]
    return Plant([(entry.offset, 0, b"0 ")], [[(start, True)]], [entry.line])


def plant_colour(layout, rng):
    stones = [e for e in layout.entries if e.letter in (b"B", b"W")]
    if not stones:
        return None
    entry = rng.choice(stones)
    return Plant([(entry.offset, 1, b"W" if entry.letter == b"B" else b"B")], [[(entry.offset, False)]], [entry.line])


def plant_note(layout, rng):
    notes = [n for n in layout.notes if n.target]
    if not notes:
        return None
    note = rng.choice(notes)
    target, offset, length = note.target
    others = sorted(n for n in layout.printed[note.figure] if n < min(note.moves) and n != target)
    if not others:
        return None
    near = [n for n in one_digit_changes(target) if n in others]
    new = rng.choice(near or others)
    start = layout.lines[note.line - 1][1]
    return Plant([(offset, length, str(new).encode())], [[(start, True)]], [note.line])


def plant_range(layout, rng):
    entry, number, offset = rng.choice(numbered(layout))
    printed = layout.printed[entry.figure]
    top = max(printed)
    past = [n for n in one_digit_changes(number) if top < n <= top + 60]
    new = rng.choice(past) if past else top + rng.randint(1, 20)
    return Plant([(offset, len(str(number)), str(new).encode())], [[(entry.offset, False), (offset, False)]], [entry.line])


def plant_handicap(layout, rng):
    stones = [e for e in layout.entries if e.letter == b"H"]
    if not stones:
        return None
    return Plant([(e.offset, 1, b"0") for e in stones], [[(e.offset, False) for e in stones]], [e.line for e in stones])


def plant_twice(layout, rng):
    if not hasattr(layout, "near_pairs"):
        by_number = {(e.figure, e.single): e for e in layout.entries if e.single}
        layout.near_pairs = [(a, by_number[(f, n + d)]) for (f, n), a in by_number.items()
                             for d in range(-5, 6) if d and (f, n + d) in by_number]
    pairs = layout.near_pairs
    if not pairs:
        return None
    kept, typed = rng.choice(pairs)
    return Plant([(typed.offset, len(typed.text), kept.text)], [[(typed.offset, False)]], [typed.line])


KINDS = [
    ("a wrong digit (57 for 51 or 75)", "digit", plant_digit),
    ("two numbers swapped", "swap", plant_swap),
    ("an entry skipped on a line", "skip", plant_skip),
    ("an extra 0 on a line", "extra", plant_extra),
    ("a wrong colour (B for W)", "colour", plant_colour),
    ("a note naming the wrong stone", "note", plant_note),
    ("a number past its figure's range", "range", plant_range),
    ("every H typed as 0", "handicap", plant_handicap),
    ("a number typed twice", "twice", plant_twice),
]


def plant_two(layout, plant, rng, tries=50):
    """Two slips of one kind, far apart: a third of the board's size in lines, 3 at least."""
    apart = max(3, layout.size // 3)
    for _ in range(tries):
        first, second = plant(layout, rng), plant(layout, rng)
        if not first or not second:
            return None
        if min(abs(a - b) for a in first.lines for b in second.lines) >= apart:
            return Plant(first.edits + second.edits, first.places + second.places, first.lines + second.lines)
    return None


def apply(data, edits):
    """The bytes after the edits, and a map of the clean file's offsets to the new one's."""
    edits = sorted(edits)
    out, at = [], 0
    for offset, length, text in edits:
        out.append(data[at:offset])
        out.append(text)
        at = offset + length
    out.append(data[at:])

    def moved(offset):
        return offset + sum(len(t) - n for o, n, t in edits if o < offset)
    return b"".join(out), moved


# --- Whether a swap can be seen at all ------------------------------------------

def replay_breaks(size, handicap, moves, stops):
    """Replays moves by the rules (no move onto a stone, no suicide, no ko retaken at once):
    whether one breaks them, and the board (point -> colour) before each move of stops."""
    board = {p: "B" for p in handicap}
    boards = {}
    ko = None
    for index, (colour, point) in enumerate(moves):
        if index in stops:
            boards[index] = dict(board)
        if point is None:
            ko = None
            continue
        if point in board or point == ko:
            return True, boards
        before = len(board)
        board[point] = colour
        taken = []
        for start in [n for n in neighbours(point, size) if board.get(n) not in (None, colour)]:
            if start not in board or start in taken:
                continue
            group, frontier, free = {start}, [start], False
            while frontier:
                for n in neighbours(frontier.pop(), size):
                    if n not in board:
                        free = True
                    elif board[n] == board[start] and n not in group:
                        group.add(n)
                        frontier.append(n)
            if not free:
                taken.extend(group)
        for n in taken:
            del board[n]
        group, frontier, free = {point}, [point], False
        while frontier and not free:
            for n in neighbours(frontier.pop(), size):
                if n not in board:
                    free = True
                elif board[n] == colour and n not in group:
                    group.add(n)
                    frontier.append(n)
        if not free:
            return True, boards
        # A single stone that took a single stone, and stands alone in atari: the point it took is ko.
        ko = None
        if len(taken) == 1 and len(board) == before and len(group) == 1 and \
                sum(1 for n in neighbours(point, size) if n not in board) == 1:
            ko = taken[0]
    return False, boards


def swap_findable(kifu2sgf, path, layout):
    """Whether the game as a swap leaves it breaks a rule when replayed, or disagrees with a
    stone that a later figure types as B or W (or types 0 where the figure types its earlier
    stones): what a check can see at all. Two quiet moves swapped that no later figure shows
    are the same game to any check."""
    sgf = subprocess.run([kifu2sgf, "-o", "-", path], capture_output=True).stdout.decode("latin-1")
    if not sgf:
        return True
    size = int(re.search(r"SZ\[(\d+)\]", sgf).group(1))
    setup = re.search(r"AB((?:\[[a-z]{2}\])+)", sgf)
    point = lambda letters: (ord(letters[1]) - 97) * size + ord(letters[0]) - 97 if letters else None
    handicap = [point(p) for p in re.findall(r"\[([a-z]{2})\]", setup.group(1))] if setup else []
    nodes = re.findall(r";([BW])\[([a-z]{0,2})\]([^;]*)", sgf)
    moves = [(colour, point(p)) for colour, p, _ in nodes]
    starts = [i for i, (_, _, rest) in enumerate(nodes) if "FG[" in rest]
    broken, boards = replay_breaks(size, handicap, moves, set(starts))
    if broken:
        return True
    grids = [[] for _ in range(layout.figures)]
    for entry in layout.entries:
        grids[entry.figure].append(entry.text)
    for figure, start in enumerate(starts, 1):
        if figure >= len(grids) or start not in boards:
            continue
        board, grid = boards[start], grids[figure]
        letters = [p for p, text in enumerate(grid) if text in (b"B", b"W")]
        for p, text in enumerate(grid):
            if text in (b"B", b"W") and board.get(p) != text.decode():
                return True
            if letters and text == b"0" and p in board:
                return True
    return False


# --- Running the check and reading what it says ---------------------------------

def run_check(kifu2sgf, path):
    done = subprocess.run([kifu2sgf, "--check", "--format", "json", path], capture_output=True)
    findings = []
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        try:
            findings.append(json.loads(line))
        except ValueError:
            pass
    # A file the reader refuses: its error follows the layout's findings, placed as they are.
    prefix = ("kifu2sgf: error: %s:" % path).encode()
    for line in done.stderr.splitlines():
        place = re.match(rb"(\d+):(\d+): ", line[len(prefix):]) if line.startswith(prefix) else None
        if place:
            findings.append({"line": int(place.group(1)), "column": int(place.group(2)), "kind": "error",
                             "finding": "reading"})
    printed = len(done.stdout.splitlines()) + len(done.stderr.splitlines())
    return findings, printed, done.returncode


def located(finding, places, layout):
    """Whether a finding stands at one of the places (in the slipped file's layout)."""
    line, column = finding.get("line", 0), finding.get("column", 0)
    for offset, whole_line in places:
        at_line, at_column = layout.place(offset)
        if line == at_line and (whole_line or column == at_column):
            return True
    return False


def apply_fix(data, layout, fix):
    edits = []
    for edit in fix:
        offset = layout.offset(edit["line"], edit["column"])
        if offset is None:
            return None
        edits.append((offset, edit["length"], edit["text"].encode("utf-8")))
    return apply(data, edits)[0]


def same_entries(mended, clean):
    """Whether a fix gives the file back: the same bytes on every line, blanks aside (an entry
    left out took its blanks with it, which a fix can't know)."""
    return mended is not None and [line.split() for line in LINE_END.split(mended)] == \
        [line.split() for line in LINE_END.split(clean)]


def judge(case, findings, printed, code):
    clean, slipped, places = case["clean"], case["slipped"], case["places"]
    layout = Lines(slipped)
    first = next((f for f in findings if f.get("kind") in ("error", "warning")), None)
    at_slip = bool(first) and located(first, places[0], layout)
    fixes = [f["fix"] for f in findings if f.get("kind") == "note" and f.get("fix")]
    mending = [same_entries(apply_fix(slipped, layout, fix), clean) for fix in fixes]
    noted = any(f.get("kind") == "note" and located(f, places[0], layout) for f in findings)
    named = all(any(located(f, p, layout) for f in findings) for p in places)
    case["planted"] = " ".join("/".join("%d:%s" % (layout.place(o)[0], "*" if whole else layout.place(o)[1])
                                        for o, whole in p) for p in places)
    case["first"] = "%d:%d" % (first.get("line", 0), first.get("column", 0)) if first else "-"
    return {"at_slip": at_slip, "first_fix": at_slip and mending[:1] == [True],
            "any_fix": at_slip and any(mending), "noted": at_slip and noted, "fix_offered": bool(fixes),
            "named": named, "printed": printed, "silent": not findings and code == 0,
            "findable": case.get("findable")}


def make_cases(games, count, two, seed):
    """`count` slipped copies for each kind, the games taken in turn, each place drawn from the seed."""
    cases = []
    for title, kind, plant in KINDS:
        rng = random.Random("%s:%s:%d" % (seed, kind, two))
        eligible = []
        for name, data, layout in games:
            if plant(layout, random.Random(0)) is not None:
                eligible.append((name, data, layout))
        if kind == "handicap":
            if two:
                continue
            # One slip per game: every H of it.
            wanted = len(eligible)
        else:
            wanted = count
        rng.shuffle(eligible)  # so that a few copies of a kind already reach every sort of game
        made, misses = 0, 0
        while made < wanted and eligible and misses < 20 * wanted:
            name, data, layout = eligible[(made + misses) % len(eligible)]
            result = plant_two(layout, plant, rng) if two else plant(layout, rng)
            if result is None:
                misses += 1
                continue
            slipped, moved = apply(data, result.edits)
            if slipped == data:
                misses += 1
                continue
            places = [[(moved(o), whole) for o, whole in alternatives] for alternatives in result.places]
            cases.append({"kind": kind, "title": title, "game": name, "clean": data, "slipped": slipped,
                          "places": places})
            made += 1
    return cases


def run_cases(kifu2sgf, cases, work, jobs, tag):
    def one(item):
        index, case = item
        path = os.path.join(work, "%s-%04d-%s-%s" % (tag, index, case["kind"], case["game"]))
        with open(path, "wb") as f:
            f.write(case["slipped"])
        case["path"] = path
        if case["kind"] == "swap" and tag == "one":
            case["findable"] = swap_findable(kifu2sgf, path, Layout(case["slipped"]))
        return judge(case, *run_check(kifu2sgf, path))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(one, enumerate(cases)))


def write_cases(path, cases, results):
    """One line a slipped copy: where the slip is and what the check said first."""
    with open(path, "w") as f:
        f.write("copy\tplanted\tfirst error or warning\tat the slip\tfirst fix mends\tnote at the slip\tlines"
                "\tfindable\n")
        yes = lambda value: "yes" if value else "no"
        for case, result in zip(cases, results):
            f.write("%s\t%s\t%s\t%s\t%s\t%s\t%d\t%s\n" % (
                os.path.basename(case["path"]), case["planted"], case["first"], yes(result["at_slip"]),
                yes(result["first_fix"]), yes(result["noted"]), result["printed"],
                "-" if result.get("findable") is None else yes(result["findable"])))


# --- Time ------------------------------------------------------------------------

def walls(commands, runs):
    """The median wall time of each command, the commands taking turns run after run."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for command, spent in zip(commands, times):
            start = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            spent.append(time.perf_counter() - start)
    return [statistics.median(spent) for spent in times]


def timing(kifu2sgf, games, cases, work, runs):
    """For each game, the check's wall time over the conversion's: of the clean file, and of the
    game's first slipped copy of each kind (against the clean file's conversion)."""
    record = os.path.join(work, "timing.sgf")
    firsts = {}
    for case in cases:
        firsts.setdefault((case["game"], case["kind"]), case)
    ratios = {}  # kind (None for clean) -> [(ratio, game)]
    for name, data in games:
        path = os.path.join(work, "clean-" + name)
        slipped = [case for (game, _), case in firsts.items() if game == name]
        commands = [[kifu2sgf, "-o", record, path], [kifu2sgf, "--check", path]]
        commands += [[kifu2sgf, "--check", case["path"]] for case in slipped]
        times = walls(commands, runs)
        for kind, spent in zip([None] + [case["kind"] for case in slipped], times[1:]):
            ratios.setdefault(kind, []).append((spent / times[0], name))
    return ratios


# --- The report ------------------------------------------------------------------

def share(values):
    return "%d%%" % round(100.0 * sum(values) / len(values)) if values else "-"


def report(games, unclean, one, one_results, two, two_results, ratios, args):
    out = []
    out.append("Slips planted with seed %s into %d games (%d of them typed over figures), %d copies of each kind"
               " (every H of a handicap game typed as 0 is one copy of each such game)."
               % (args.seed, len(games), sum(1 for _, d in games if b"\n@figure" in d), args.cases_per_kind))
    if unclean:
        out.append("Games with findings before any slip: %s." % ", ".join(unclean))
    else:
        out.append("Every game checks clean before its slips are planted.")
    out.append("")
    # While no finding carries a fix, a note at the slip is the nearest there is to one.
    fixing = any(r["fix_offered"] for r in one_results)
    mends = ("and the first fix gives the file back", "and any fix does") if fixing else ("and a note stands there",)
    out.append("| slip | copies | first error or warning at the slip | %s | a fix offered | check silent "
               "| lines printed, mean | max | two slips: copies | both named | lines, mean "
               "| findable copies: first error at the slip, first fix gives the file back |" % " | ".join(mends))
    out.append("|---|---|---|---|---|---|---|---|---|---|---|---|" + ("---|" if fixing else ""))
    for title, kind, _ in KINDS:
        mine = [r for c, r in zip(one, one_results) if c["kind"] == kind]
        pairs = [r for c, r in zip(two, two_results) if c["kind"] == kind]
        if not mine:
            continue
        lines = [r["printed"] for r in mine]
        mended = [share([r[key] for r in mine]) for key in (("first_fix", "any_fix") if fixing else ("noted",))]
        # Only a swap may leave a game that no check can tell from the real one.
        findable = [r for r in mine if r.get("findable")]
        seen = "%d: %s, %s" % (len(findable), share([r["at_slip"] for r in findable]),
                               share([r["first_fix"] for r in findable])) if kind == "swap" else "-"
        out.append("| %s | %d | %s | %s | %s | %s | %.1f | %d | %s | %s | %s | %s |" % (
            title, len(mine), share([r["at_slip"] for r in mine]), " | ".join(mended),
            share([r["fix_offered"] for r in mine]), share([r["silent"] for r in mine]),
            statistics.mean(lines), max(lines),
            len(pairs) if pairs else "-", share([r["named"] for r in pairs]),
            "%.1f" % statistics.mean(r["printed"] for r in pairs) if pairs else "-", seen))
    out.append("")
    if not fixing:
        out.append("No finding carried a fix, so the fourth column counts a note at the slip.")
    out.append("A swap is findable when the game as typed breaks a rule in its replay, or a later figure types"
               " one of its stones as B or W (or 0, where the figure types its earlier stones) otherwise than"
               " that game has it; two quiet moves swapped that no later figure shows are the same game to any"
               " check.")
    if ratios:
        out.append("")
        out.append("| `--check` against the conversion, wall time, file to file | files | median | max |")
        out.append("|---|---|---|---|")
        for title, kind in [("clean", None)] + [("with " + title, kind) for title, kind, _ in KINDS]:
            times = ratios.get(kind)
            if times:
                worst = max(times)
                out.append("| %s | %d | %.2fx | %.2fx (%s) |" % (
                    title, len(times), statistics.median(t for t, _ in times), worst[0], worst[1]))
        out.append("")
        out.append("Each time is the median of %d runs, the commands taking turns; a slipped copy's check"
                   " against the clean game's conversion." % args.timing_runs)
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("kifu2sgf", help="the built kifu2sgf")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", "-j", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--cases-per-kind", type=int, default=100)
    parser.add_argument("--timing-runs", type=int, default=5, help="runs of each timed command; 0 times nothing")
    parser.add_argument("--keep", metavar="DIR", help="leave the slipped copies in DIR")
    args = parser.parse_args()
    kifu2sgf = os.path.abspath(args.kifu2sgf)
    if not os.access(kifu2sgf, os.X_OK):
        sys.exit("slips.py: no kifu2sgf at %s (build the default preset)" % kifu2sgf)

    work = args.keep or tempfile.mkdtemp(prefix="tovaline-slips-")
    os.makedirs(work, exist_ok=True)
    try:
        games = corpus(kifu2sgf)
        unclean = []
        for name, data in games:
            path = os.path.join(work, "clean-" + name)
            with open(path, "wb") as f:
                f.write(data)
            findings, printed, code = run_check(kifu2sgf, path)
            if code != 0 or printed:
                unclean.append("%s (%d lines, exit %d)" % (name, printed, code))
        laid = [(name, data, Layout(data)) for name, data in games]
        one = make_cases(laid, args.cases_per_kind, False, args.seed)
        two = make_cases(laid, args.cases_per_kind, True, args.seed)
        one_results = run_cases(kifu2sgf, one, work, args.jobs, "one")
        two_results = run_cases(kifu2sgf, two, work, args.jobs, "two")
        if args.keep:
            write_cases(os.path.join(work, "cases.tsv"), one + two, one_results + two_results)
        ratios = timing(kifu2sgf, games, one, work, args.timing_runs) if args.timing_runs > 0 else {}
        print(report(games, unclean, one, one_results, two, two_results, ratios, args))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
