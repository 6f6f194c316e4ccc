// The page's module under node against the native kifu2sgf: every kifu of
// the test data and every input of the fuzz corpus gives the same record,
// picture and error as the command line, byte for byte; and a module whose
// memory has run out reports it and goes on converting, as the core's
// handling of bad_alloc makes it (wasm exceptions).
//
// node module_test.js MODULE_JS MODULE_WASM KIFU2SGF FOLDER...

'use strict';

const assert = require('assert/strict');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [moduleJs, moduleWasm, kifu2sgfPath, ...folders] = process.argv.slice(2);
const kifu2sgf = path.resolve(kifu2sgfPath);
if (!fs.existsSync(kifu2sgf)) {
  console.error(`${kifu2sgf} is missing: build the default preset first`);
  process.exit(1);
}

function files(folder) {
  const found = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory())
      found.push(...files(file));
    else if (entry.isFile() && !/\.(sgf|svg|md|py|txt)$/.test(entry.name))
      found.push(file);
  }
  return found;
}

class Converter {
  constructor(m) {
    this.m = m;
  }

  // Returns the result, or null when memory ran out: this.starved then
  // says where, "page" (no room for the bytes) or "module" (the call
  // itself, the core's bad_alloc caught).
  convert(name, bytes, listFindings) {
    this.starved = '';
    const m = this.m;
    const size = m.lengthBytesUTF8(name) + 1;
    const namePointer = m._malloc(size);
    const bytesPointer = m._malloc(Math.max(bytes.length, 1));
    try {
      if (!namePointer || !bytesPointer) {
        this.starved = 'page';
        return null;
      }
      m.stringToUTF8(name, namePointer, size);
      m.HEAPU8.set(bytes, bytesPointer);
      if (m._tovaline_convert(namePointer, bytesPointer, bytes.length, 0, listFindings ? 1 : 0) !== 0) {
        this.starved = 'module';
        return null;
      }
      const result = JSON.parse(m.UTF8ToString(m._tovaline_json()));
      result.record = Buffer.from(m.HEAPU8.slice(m._tovaline_record(), m._tovaline_record() + m._tovaline_record_size()));
      result.svg = Buffer.from(m.HEAPU8.slice(m._tovaline_svg(), m._tovaline_svg() + m._tovaline_svg_size()));
      m._tovaline_release();
      return result;
    } finally {
      if (bytesPointer)
        m._free(bytesPointer);
      if (namePointer)
        m._free(namePointer);
    }
  }
}

function firstdifference(actual, expected) {
  const a = actual.toString('latin1').split('\n');
  const e = expected.toString('latin1').split('\n');
  for (let i = 0; i < Math.max(a.length, e.length); ++i)
    if (a[i] !== e[i])
      return `line ${i + 1}\n  expected: ${JSON.stringify(e[i])}\n    actual: ${JSON.stringify(a[i])}`;
  return 'none';
}

// What the command line makes of every file, in two runs over copies
// named f00000.kifu and on: the records and the pictures beside them, and
// the errors on standard error.
function nativebatch(inputs, scratch) {
  const names = inputs.map((file, i) => `f${String(i).padStart(5, '0')}.kifu`);
  inputs.forEach((file, i) => fs.copyFileSync(file, path.join(scratch, names[i])));
  const run = (args) => spawnSync(kifu2sgf, [...args, ...names], { cwd: scratch, maxBuffer: 256 << 20 })
                          .stderr.toString('latin1').split('\n');
  const errors = run([]);
  const pictureErrors = run(['--picture']);
  const read = (file) => (fs.existsSync(file) ? fs.readFileSync(file) : null);
  return names.map((name) => {
    const base = path.join(scratch, name.slice(0, -5));
    return {
      name,
      record: read(`${base}.sgf`),
      picture: read(`${base}.svg`),
      errors: errors.filter((line) => line.includes(`${name}:`)).join('\n'),
      pictureErrors: pictureErrors.filter((line) => line.includes(`${name}:`)).join('\n'),
    };
  });
}

// One file as the module and as the command line see it.
function compare(converter, file, expected) {
  const bytes = fs.readFileSync(file);
  // Named as the command line's copy, so that their lines can be compared.
  const result = converter.convert(expected.name, bytes, true);
  assert.ok(result, 'the module ran out of memory');
  assert.equal(result.converted, expected.record !== null,
               `the module ${result.converted ? 'converts' : 'refuses'} it, the command line says ${expected.errors}`);
  if (!result.converted) {
    // The errors and their notes, printed as the command line prints them:
    // the same lines, the same places, the same words (bytes of the file in
    // them aside, which the page shows as text).
    const error = result.log.find((line) => line.level === 'error');
    assert.ok(error, 'a failure without an error');
    const printable = (text) => text.replace(/[^\x20-\x7e\n]+/g, '?');
    const printed = result.log.filter((line) => line.level === 'error').flatMap((line) => line.lines).join('\n');
    assert.equal(printable(printed), printable(expected.errors));
    return;
  }
  if (!result.record.equals(expected.record))
    assert.fail(`the record differs, first at ${firstdifference(result.record, expected.record)}`);
  assert.ok(expected.picture, expected.pictureErrors);
  if (!result.svg.equals(expected.picture))
    assert.fail(`the picture differs, first at ${firstdifference(result.svg, expected.picture)}`);
}

// Takes memory until none is left: blocks of every size down to 16 bytes,
// largest first.
function exhaust(m) {
  const taken = [];
  for (let size = 1 << 24; size >= 16; size >>= 1) {
    for (let p = m._malloc(size); p !== 0; p = m._malloc(size))
      taken.push({ p, size });
  }
  return taken;
}

async function main() {
  const createTovaline = require(path.resolve(moduleJs));
  const m = await createTovaline({ wasmBinary: fs.readFileSync(moduleWasm) });
  const converter = new Converter(m);
  let failed = 0;
  let compared = 0;
  const inputs = folders.flatMap(files);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tovaline-module-'));
  try {
    const expected = nativebatch(inputs, scratch);
    inputs.forEach((file, i) => {
      ++compared;
      try {
        compare(converter, file, expected[i]);
      } catch (error) {
        ++failed;
        if (failed <= 20)
          console.log(`FAILED: ${file}: ${error.message}`);
      }
    });
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`${compared - failed} of ${compared} files convert, draw and fail as the command line does`);

  const game = fs.readFileSync(path.join(folders[0], 'games', 'gnugo-19-h4-s1.kifu'));
  const expected = converter.convert('game.kifu', game, false);
  const outcomes = new Set();
  // Memory runs out at a different step each time: some of it given back,
  // the smallest blocks first.
  for (let keep = 0; keep <= 1 << 18; keep = Math.max(64, keep * 2)) {
    const taken = exhaust(m);
    for (let freed = 0; freed < keep && taken.length > 0; ) {
      const block = taken.pop();
      m._free(block.p);
      freed += block.size;
    }
    try {
      const starved = converter.convert('game.kifu', game, false);
      const logged = starved && starved.log.find((line) => line.text.startsWith('out of memory'));
      outcomes.add(starved === null ? `no result (${converter.starved})` : logged ? `"${logged.text}"` : 'converted');
      if (starved && !logged)
        assert.ok(starved.record.equals(expected.record), 'a record written short of memory differs');
    } catch (error) {
      ++failed;
      console.log(`FAILED: the module threw short of memory (${keep} bytes given back): ${error}`);
      break;
    } finally {
      for (const block of taken)
        m._free(block.p);
    }
  }
  const again = converter.convert('game.kifu', game, false);
  if (!again || !again.record.equals(expected.record)) {
    ++failed;
    console.log('FAILED: the module does not convert as before once memory is back');
  }
  // The core itself must have met the end of memory, and handled it.
  if (![...outcomes].some((outcome) => outcome === 'no result (module)' || outcome.startsWith('"out of memory'))) {
    ++failed;
    console.log('FAILED: memory never ran out inside the module');
  }
  console.log(`short of memory: ${[...outcomes].join(', ')}; converting again afterwards: ${again ? 'the same record' : 'none'}`);
  console.log(failed === 0 ? 'module: all checks passed' : `module: ${failed} checks failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
