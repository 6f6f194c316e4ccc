// Loads records that kifu2sgf wrote with SGF readers that nobody here wrote:
// @sabaki/sgf parses every record, @sabaki/go-board replays it by the rules,
// and GNU Go (boards up to 19) loads it and must reach the same position.
//
// usage: node check_readers.js KIFU2SGF GNUGO FIXTURE_DIR...

'use strict'
const fs = require('fs')
const os = require('os')
const path = require('path')
const {execFileSync} = require('child_process')
const sgf = require('@sabaki/sgf')
const Board = require('@sabaki/go-board')

const [kifu2sgf, gnugo, ...fixtureDirs] = process.argv.slice(2)
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tovaline-readers-'))
const LETTERS = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'
let failures = 0
let passed = 0

// What a well-formed kifu file means, read independently of the C++ reader:
// the handicap points, the other stones standing before move 1 (figure 1's
// B beside its H, and W) and, per move number, its colour and point.
function expectedGame(text) {
  const lines = text.split(/\r\n|\r|\n/)
  // A @figure line after the size line is figure 1's caption.
  const body = lines.slice(3).filter((line, i) => !(i === 1 && line.startsWith('@figure')))
  let rest = body.join('\n').trim().split(/\s+/)
  const size = Number(rest[0])
  const entries = rest.slice(1, 1 + size * size)
  const stones = {H: [], B: [], W: []}
  const pointOf = new Map()
  let movecount = 0
  entries.forEach((entry, p) => {
    const numbers = entry.split('/')
    if (numbers[0] in stones) stones[numbers.shift()].push(p)
    for (const n of numbers.map(Number)) {
      if (n > 0) pointOf.set(n, p)
      movecount = Math.max(movecount, n)
    }
  })
  // Where figure 1 has no H, its B are the handicap stones.
  const handicaps = stones.H.length ? stones.H : stones.B
  const vertex = p => [p % size, Math.floor(p / size)]
  const moves = []
  for (let k = 1; k <= movecount; k++) {
    const odd = k % 2 === 1
    const colour = odd !== (handicaps.length > 0) ? 'B' : 'W'
    const p = pointOf.get(k)
    moves.push({colour, vertex: p === undefined ? null : vertex(p)})
  }
  const [black, white, comment] = lines
  return {size, black, white, comment, handicaps: handicaps.map(vertex),
          blackStones: [...stones.H, ...stones.B].sort((a, b) => a - b).map(vertex),
          whiteStones: stones.W.map(vertex), moves}
}

// A game on distinct points, without captures: Black's stones in the top
// half, White's in the bottom half, every third column left free.
function generatedKifu(size, withHandicap) {
  const mid = Math.floor(size / 2)
  const area = rows => {
    const points = []
    for (const row of rows) for (let c = 0; c < size; c++) if (c % 3 !== 2) points.push(row * size + c)
    return points
  }
  const range = (a, b) => Array.from({length: Math.max(0, b - a)}, (_, i) => a + i)
  const black = area(range(0, mid))
  const white = area(range(mid + 1, size))
  const cells = new Array(size * size).fill('0')
  if (withHandicap) {
    cells[mid * size] = 'H'
    cells[mid * size + size - 1] = 'H'
  }
  let k = 0
  while (black.length && white.length) {
    k++
    if (k % 37 === 0) continue // a number on no point: a pass
    const blackToPlay = (k % 2 === 1) !== withHandicap
    cells[(blackToPlay ? black : white).shift()] = String(k)
  }
  const rows = []
  for (let r = 0; r < size; r++) rows.push(cells.slice(r * size, (r + 1) * size).join(' '))
  return `Generated ${size}\nOpponent\n${withHandicap ? 'With handicap' : 'Even game'}\n${size}\n${rows.join('\n')}\n`
}

// The reference diagrams of a file, read independently of the C++ reader:
// each @variation block's caption and its numbers on its grid, its lowest
// number the move after the N of an "after N" caption, else that move itself.
function typedVariations(text, size) {
  const variations = []
  const lines = text.split(/\r\n|\r|\n/)
  lines.forEach((line, i) => {
    const match = /^@variation[ \t]*(.*?)[ \t]*$/.exec(line)
    if (!match) return
    const entries = []
    for (let j = i + 1; j < lines.length && entries.length < size * size; j++)
      if (!lines[j].startsWith('#')) entries.push(...lines[j].trim().split(/\s+/).filter(Boolean))
    const printed = []
    entries.slice(0, size * size).forEach((entry, p) => {
      for (const n of entry.split('/').map(Number)) if (n > 0) printed.push({n, vertex: [p % size, Math.floor(p / size)]})
    })
    const lowest = Math.min(...printed.map(({n}) => n))
    const after = /after (\d+)/.exec(match[1])
    const first = after ? Number(after[1]) + 1 : lowest
    const moves = printed.map(({n, vertex}) => ({move: n - lowest + first, vertex})).sort((a, b) => a.move - b.move)
    variations.push({caption: match[1], first, moves})
  })
  return variations.sort((a, b) => a.first - b.first)
}

function fail(name, message) {
  failures++
  console.log(`FAIL ${name}: ${message}`)
}

function sameList(a, b) {
  return JSON.stringify(a) === JSON.stringify(b)
}

// Colour letters of GTP vertices; GTP columns skip the letter I.
function gtpVertex([x, y], size) {
  return 'ABCDEFGHJKLMNOPQRST'[x] + String(size - y)
}

// GNU Go 3.8 sets up its own fixed handicap stones for HA on top of the AB
// stones, which FF[4] says HA doesn't add; its copy of the record goes
// without HA, and everything else as written.
function gnugoStones(sgfPath) {
  const copy = sgfPath.replace(/\.sgf$/, '-gnugo.sgf')
  fs.writeFileSync(copy, fs.readFileSync(sgfPath, 'latin1').replace(/HA\[\d+\]/, ''), 'latin1')
  const out = execFileSync(gnugo, ['--mode', 'gtp'], {
    input: `loadsgf ${copy}\nlist_stones black\nlist_stones white\nquit\n`,
    encoding: 'latin1',
    timeout: 60000,
  })
  const replies = out.split('\n\n').map(reply => reply.trim())
  if (!replies[0].startsWith('=')) throw new Error(`loadsgf: ${replies[0]}`)
  const stones = reply => reply.replace(/^=\s*/, '').split(/\s+/).filter(Boolean).sort()
  return {black: stones(replies[1]), white: stones(replies[2])}
}

// A game typed over figures (NAME.STYLE.kifu) is the game of NAME.kifu, typed
// on one diagram beside it; its facts and captions stand in the record, or
// those of a split (splitCaptions, with the moves where PM[2] stands).
function checkRecord(name, kifuText, sgfPath, oneDiagramText, split) {
  const expected = expectedGame(oneDiagramText || kifuText)
  const [root] = sgf.parseFile(sgfPath)
  const data = root.data
  if (!sameList([data.FF, data.GM, data.SZ], [['4'], ['1'], [String(expected.size)]]))
    return fail(name, `root FF/GM/SZ ${data.FF} ${data.GM} ${data.SZ}`)
  const texts = [data.PB, data.PW, data.GC || ['']].map(value => value[0])
  if (!sameList(texts, [expected.black, expected.white, expected.comment]))
    return fail(name, `PB/PW/GC read as ${JSON.stringify(texts)}`)
  const blackStones = (data.AB || []).map(sgf.parseVertex)
  if (!sameList(blackStones, expected.blackStones)) return fail(name, `AB ${data.AB}`)
  const whiteStones = (data.AW || []).map(sgf.parseVertex)
  if (!sameList(whiteStones, expected.whiteStones)) return fail(name, `AW ${data.AW}`)
  if (expected.handicaps.length && !sameList([data.HA, data.PL], [[String(expected.handicaps.length)], ['W']]))
    return fail(name, `HA ${data.HA} PL ${data.PL}`)
  if (!expected.handicaps.length && (data.HA || data.PL)) return fail(name, `HA ${data.HA} PL ${data.PL}`)
  if (oneDiagramText) {
    const facts = [...kifuText.matchAll(/^Date: *(.*?)\s*$/gm)].map(match => match[1])
    if (!sameList(data.DT || [], facts)) return fail(name, `DT ${data.DT}, typed ${facts}`)
  }

  // The main line, node by node.
  const moves = []
  // Figure 1's caption stands on the root, with its standing stones.
  const captions = data.FG ? [data.FG[0].replace(/^\d+:/, '')] : []
  const modulo = []
  for (let node = root.children[0]; node; node = node.children[0]) {
    if (node.data.FG) captions.push(node.data.FG[0].replace(/^\d+:/, ''))
    if (node.data.PM && node.data.PM[0] === '2') modulo.push(moves.length + 1)
    const colour = 'B' in node.data ? 'B' : 'W'
    const value = node.data[colour][0]
    moves.push({colour, vertex: value === '' ? null : sgf.parseVertex(value)})
  }
  if (!sameList(moves, expected.moves))
    return fail(name, `moves differ: ${moves.length} read, ${expected.moves.length} expected`)
  const typedCaptions = split
    ? split.captions
    : [...kifuText.matchAll(/^@figure[ \t]*(.*?)[ \t]*\r?$/gm)].map(match => match[1])
  if (!sameList(captions, typedCaptions)) return fail(name, `FG ${JSON.stringify(captions)}`)
  if (split && !sameList(modulo, split.modulo)) return fail(name, `PM[2] at ${modulo}`)

  // Replay by the rules; every move must be legal in these games.
  let board = Board.fromDimensions(expected.size)
  for (const vertex of blackStones) board = board.set(vertex, 1)
  for (const vertex of whiteStones) board = board.set(vertex, -1)
  const boards = [board] // after each count of moves
  const rules = {preventOverwrite: true, preventSuicide: true}
  try {
    for (const {colour, vertex} of moves) {
      if (vertex) board = board.makeMove(colour === 'B' ? 1 : -1, vertex, rules)
      boards.push(board)
    }
  } catch (error) {
    return fail(name, `replay: ${error.message}`)
  }

  // The variations: siblings of the main line's node they replace, after
  // it, each as typed and legal from the game's position before it.
  const typedLines = typedVariations(kifuText, expected.size)
  const readLines = []
  let count = 0
  for (let node = root; node; node = node.children[0], count++)
    for (const sibling of node.children.slice(1)) {
      const line = {caption: (sibling.data.N || [''])[0], first: count + 1, moves: []}
      let position = boards[count]
      try {
        for (let n = sibling, move = count + 1; n; n = n.children[0], move++) {
          const colour = 'B' in n.data ? 'B' : 'W'
          const vertex = sgf.parseVertex(n.data[colour][0])
          if ((colour === 'B') !== ((move % 2 === 1) !== (expected.handicaps.length > 0)))
            return fail(name, `variation at ${count + 1}: move ${move} is ${colour}`)
          position = position.makeMove(colour === 'B' ? 1 : -1, vertex, rules)
          line.moves.push({move, vertex})
        }
      } catch (error) {
        return fail(name, `variation at ${count + 1}: ${error.message}`)
      }
      readLines.push(line)
    }
  if (!sameList(readLines, typedLines))
    return fail(name, `variations differ:\n  ${JSON.stringify(readLines)}\n  ${JSON.stringify(typedLines)}`)

  if (expected.size <= 19) {
    const stones = {black: [], white: []}
    board.signMap.forEach((row, y) =>
      row.forEach((sign, x) => {
        if (sign) stones[sign > 0 ? 'black' : 'white'].push(gtpVertex([x, y], expected.size))
      }))
    stones.black.sort()
    stones.white.sort()
    let gnugoPosition
    try {
      gnugoPosition = gnugoStones(sgfPath)
    } catch (error) {
      return fail(name, `GNU Go: ${error.message}`)
    }
    if (!sameList(gnugoPosition, stones))
      return fail(name, `GNU Go's position differs:\n  ${JSON.stringify(gnugoPosition)}\n  ${JSON.stringify(stones)}`)
  }
  passed++
  console.log(`ok   ${name}: ${moves.length} moves${readLines.length ? `, ${readLines.length} variations` : ''}` +
              `${expected.size <= 19 ? ', GNU Go agrees' : ''}`)
}

// bytes, when given, are the file as typed, and kifuText their text.
function convert(name, kifuText, oneDiagramText, split, bytes) {
  const kifuPath = path.join(work, `${name}.kifu`)
  const sgfPath = path.join(work, `${name}.sgf`)
  fs.writeFileSync(kifuPath, bytes || kifuText)
  try {
    execFileSync(kifu2sgf, [...(split ? split.arguments : []), '-o', sgfPath, kifuPath],
                 {stdio: ['ignore', 'inherit', 'inherit']})
  } catch (error) {
    return fail(name, `kifu2sgf failed: ${error.message}`)
  }
  checkRecord(name, kifuText, sgfPath, oneDiagramText, split)
}

for (const size of [9, 19, 26, 27, 52])
  for (const withHandicap of [false, true]) convert(`generated-${size}${withHandicap ? '-handicap' : ''}`, generatedKifu(size, withHandicap))

for (const dir of fixtureDirs) {
  if (!fs.existsSync(dir)) continue
  for (const file of fs.readdirSync(dir).sort())
    if (file.endsWith('.kifu')) {
      const name = path.basename(file, '.kifu')
      const oneDiagram = path.join(dir, name.replace(/\..*$/, '') + '.kifu')
      const figures = name.includes('.') && fs.existsSync(oneDiagram)
      // A file that names its character set (CA: Shift_JIS) means its text in it.
      const bytes = fs.readFileSync(path.join(dir, file))
      const charset = /^CA:\s*(\S+)/m.exec(bytes.toString('latin1'))
      const text = charset ? new TextDecoder(charset[1]).decode(bytes) : bytes.toString('latin1')
      convert(name, text, figures ? fs.readFileSync(oneDiagram, 'latin1') : undefined, undefined,
              charset ? bytes : undefined)
    }
}

// A game typed in one piece, split into figures of 50 moves printed modulo
// 100: the same game, FG on each figure's first move after the first.
for (const dir of fixtureDirs) {
  const file = path.join(dir, 'ear-reddening.kifu')
  if (!fs.existsSync(file)) continue
  const captions = []
  for (let first = 51; first <= 325; first += 50)
    captions.push(`Figure ${(first - 1) / 50 + 1} (${first}\u2013${Math.min(first + 49, 325)})`)
  convert('ear-reddening.split', fs.readFileSync(file, 'latin1'), undefined,
          {arguments: ['--figures', '50', '--numbering', 'mod100'], captions, modulo: [101]})
}

fs.rmSync(work, {recursive: true, force: true})
console.log(`${passed} passed, ${failures} failed`)
process.exit(failures || !passed ? 1 : 0)
