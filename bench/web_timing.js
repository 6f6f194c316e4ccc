// The page's side of bench/web.sh.
//   node web_timing.js call MODULE_JS MODULE_WASM FILE CALLS
//     one call of the module's tovaline_convert, median of batches, in us
//   node web_timing.js open PAGE BASELINE LOADS
//     the time from opening the page to its first result, against a page
//     of the same size that only marks when its script runs, in ms (medians)

'use strict';

const fs = require('fs');
const path = require('path');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function call(moduleJs, moduleWasm, file, calls) {
  const create = require(path.resolve(moduleJs));
  const m = await create({ wasmBinary: fs.readFileSync(moduleWasm) });
  const bytes = fs.readFileSync(file);
  const name = m._malloc(16);
  m.stringToUTF8('game.kifu', name, 16);
  const input = m._malloc(bytes.length);
  m.HEAPU8.set(bytes, input);
  const batches = [];
  for (let batch = 0; batch < 7; ++batch) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < calls; ++i) {
      if (m._tovaline_convert(name, input, bytes.length, 0, 1) !== 0)
        throw new Error('out of memory');
      m._tovaline_release();
    }
    batches.push(Number(process.hrtime.bigint() - start) / 1000 / calls);
  }
  console.log(median(batches).toFixed(1));
}

async function open(pagePath, baselinePath, loads) {
  const puppeteer = require(path.join(__dirname, '..', 'web', 'tests', 'node_modules', 'puppeteer-core'));
  const profile = fs.mkdtempSync('/tmp/tovaline-timing-');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`],
  });
  const times = { page: [], baseline: [] };
  try {
    for (let i = 0; i < loads; ++i) {
      for (const [which, file] of [['page', pagePath], ['baseline', baselinePath]]) {
        const page = await browser.newPage();
        await page.goto(`file://${path.resolve(file)}`);
        await page.waitForFunction(() => performance.getEntriesByName('tovaline-first-result').length > 0);
        times[which].push(await page.evaluate(() => performance.getEntriesByName('tovaline-first-result')[0].startTime));
        await page.close();
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${median(times.page).toFixed(1)} ${median(times.baseline).toFixed(1)}`);
}

const [mode, ...args] = process.argv.slice(2);
(mode === 'call' ? call(args[0], args[1], args[2], Number(args[3])) : open(args[0], args[1], Number(args[2])))
  .catch((error) => { console.error(error); process.exit(1); });
