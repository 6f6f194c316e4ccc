#!/usr/bin/env python3
"""Makes kifu diagrams of GNU Go self-play games, the clean real games that
the check tests replay.

    tests/games/make_games.py [--capture-all-dead] OUTDIR SIZE HANDICAP SEED...

For each seed GNU Go (Debian package gnugo) plays itself at level 1 on the
given board until two passes; the record ends at the first pass. Moves are
numbered from 1, a point played again after a capture becomes a stack
a/b/..., handicap stones are H and White moves first, as in the SGF
record that the diagram converts to. A game in which a handicap stone is
captured and its point played again can't be written as a diagram and is
skipped. With --capture-all-dead GNU Go plays on to take dead stones off
the board before it passes, which gives many captures and stacks. Each diagram is written to OUTDIR/gnugo-SIZE-hHANDICAP-sSEED.kifu (-cSEED with
--capture-all-dead),
and its captures and kos are printed.
"""

import os
import shutil
import subprocess
import sys

LETTERS = "ABCDEFGHJKLMNOPQRSTUVWXYZ"


class Gtp:
    def __init__(self, seed, options):
        gnugo = shutil.which("gnugo") or "/usr/games/gnugo"
        self.process = subprocess.Popen([gnugo, "--mode", "gtp", "--seed", str(seed), "--level", "1"] + options,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        lines = []
        while True:
            line = self.process.stdout.readline()
            if line.strip() == "" and lines:
                break
            if line.strip():
                lines.append(line.strip())
        answer = " ".join(lines)
        if not answer.startswith("="):
            raise RuntimeError(command + ": " + answer)
        return answer[1:].strip()

    def close(self):
        self.send("quit")
        self.process.wait()


def point(vertex, size):
    """GTP vertex (D4) to point index, row 0 at the top."""
    column = LETTERS.index(vertex[0].upper())
    row = size - int(vertex[1:])
    return row * size + column


def neighbours(p, size):
    row, column = divmod(p, size)
    if row > 0:
        yield p - size
    if column > 0:
        yield p - 1
    if column < size - 1:
        yield p + 1
    if row < size - 1:
        yield p + size


def group(board, p, size):
    stones, liberties, todo = {p}, set(), [p]
    while todo:
        q = todo.pop()
        for r in neighbours(q, size):
            if board[r] is None:
                liberties.add(r)
            elif board[r] == board[p] and r not in stones:
                stones.add(r)
                todo.append(r)
    return stones, liberties


def statistics(size, handicaps, moves):
    """Captured stones and kos (a single stone taken back after a move elsewhere)."""
    board = [None] * (size * size)
    for p in handicaps:
        board[p] = "B"
    colour = "W" if handicaps else "B"
    captured, kos, single_captures = 0, 0, {}
    for number, p in enumerate(moves, 1):
        board[p] = colour
        taken = set()
        for q in neighbours(p, size):
            if board[q] not in (None, colour):
                stones, liberties = group(board, q, size)
                if not liberties:
                    taken |= stones
        for q in taken:
            board[q] = None
        captured += len(taken)
        if len(taken) == 1:
            q = next(iter(taken))
            if p in single_captures and single_captures[p][0] == q:
                kos += 1
            single_captures[q] = (p, number)
        colour = "B" if colour == "W" else "W"
    return captured, kos


def play(size, handicap, seed, options):
    gtp = Gtp(seed, options)
    gtp.send("boardsize %d" % size)
    gtp.send("clear_board")
    gtp.send("komi %s" % ("0.5" if handicap else "6.5"))
    handicaps = []
    if handicap:
        handicaps = [point(v, size) for v in gtp.send("fixed_handicap %d" % handicap).split()]
    colour = "white" if handicap else "black"
    moves = []
    while len(moves) < 4 * size * size:
        vertex = gtp.send("genmove " + colour)
        if vertex.lower() in ("pass", "resign"):
            break
        moves.append(point(vertex, size))
        colour = "black" if colour == "white" else "white"
    gtp.close()
    return handicaps, moves


def diagram(size, handicap, seed, handicaps, moves, options):
    entries = [[] for _ in range(size * size)]
    for number, p in enumerate(moves, 1):
        if p in handicaps:
            return None
        entries[p].append(str(number))
    texts = ["H" if p in handicaps else "/".join(e) if e else "0" for p, e in enumerate(entries)]
    width = max(len(t) for t in texts)
    lines = ["GNU Go", "GNU Go",
             "GNU Go 3.8 self-play, level 1, seed %d, %dx%d, handicap %d%s" %
             (seed, size, size, handicap, "".join(" " + o for o in options)),
             str(size)]
    for row in range(size):
        lines.append(" ".join(t.rjust(width) for t in texts[row * size:(row + 1) * size]).rstrip())
    return "\n".join(lines) + "\n"


def main():
    arguments = sys.argv[1:]
    options = [arguments.pop(0)] if arguments and arguments[0] == "--capture-all-dead" else []
    outdir, size, handicap = arguments[0], int(arguments[1]), int(arguments[2])
    for seed in map(int, arguments[3:]):
        handicaps, moves = play(size, handicap, seed, options)
        text = diagram(size, handicap, seed, handicaps, moves, options)
        if text is None:
            print("seed %d: a handicap point is played again, skipped" % seed)
            continue
        path = os.path.join(outdir, "gnugo-%d-h%d-%s%d.kifu" % (size, handicap, "c" if options else "s", seed))
        with open(path, "w") as out:
            out.write(text)
        captured, kos = statistics(size, handicaps, moves)
        stacks = text.count("/")
        print("%s: %d moves, %d stones captured, %d stack entries, %d ko retakes" %
              (path, len(moves), captured, stacks, kos))


if __name__ == "__main__":
    main()
