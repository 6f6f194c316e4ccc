// Drives the page in headless Chromium, opened from disk: real games
// uploaded, their downloaded record and picture compared byte for byte with
// what the native kifu2sgf writes; a file dropped on the page; edits of
// files that are not UTF-8, or start with a byte order mark, which keep the
// bytes they leave alone; a diagram with a slip typed, its finding found at
// its line, as the command line prints it, and chosen from the keyboard; a
// game over figures shown figure by figure; a file that doesn't read and the
// refused fixtures, their errors and layout findings as the command line
// prints them; a finding that wraps, numbered at its first line; a file too
// large for memory, after which the page still converts; the page at phone
// width; and not one request leaving the page.
//
// node page_test.js PAGE KIFU2SGF DATA_DIR [--screenshot PNG]

'use strict';

const assert = require('assert/strict');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');

let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (error) {
  console.error('run scripts/deps.sh first: puppeteer-core is missing from web/tests/node_modules');
  process.exit(1);
}

const [pagePath, kifu2sgf, dataDir, ...rest] = process.argv.slice(2);
const screenshotAt = rest[0] === '--screenshot' ? rest[1] : null;
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const TIMEOUT_MS = 20000;
if (!fs.existsSync(kifu2sgf)) {
  console.error(`${kifu2sgf} is missing: build the default preset first`);
  process.exit(1);
}

function native(args) {
  const run = spawnSync(kifu2sgf, args, { maxBuffer: 64 << 20 });
  return { status: run.status, out: run.stdout, err: run.stderr.toString('latin1') };
}

// The lines that the native kifu2sgf prints with args for file, the file
// named as the page names it.
function nativelines(args, file, name) {
  const run = native([...args, file]);
  const lines = (text) => text.split(file).join(name).split('\n').filter((line) => line !== '');
  return { out: lines(run.out.toString('utf8')), err: lines(run.err) };
}

// The page's log, a message a line, and its findings, each with its lines.
async function shownwords(page) {
  return page.evaluate(() => ({
    log: [...document.querySelectorAll('#log li')].map((li) => li.textContent),
    findings: [...document.querySelectorAll('#findings li')].map((li) => li.textContent),
  }));
}

// Every real game, and the slips, as the native build converts and draws them.
function games() {
  const files = [];
  for (const folder of ['games', 'slips', 'golden'])
    for (const name of fs.readdirSync(path.join(dataDir, folder)).sort())
      if (name.endsWith('.kifu'))
        files.push(path.join(dataDir, folder, name));
  return files;
}

async function waitforfile(folder, name) {
  const file = path.join(folder, name);
  const deadline = Date.now() + TIMEOUT_MS;
  while (Date.now() < deadline) {
    const names = fs.readdirSync(folder);
    if (names.includes(name) && !names.some((n) => n.endsWith('.crdownload')))
      return file;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error(`no download named ${name}; the folder holds ${fs.readdirSync(folder).join(', ')}`);
}

// Takes the bytes that following a link downloads.
async function download(page, folder, selector, name) {
  await page.click(selector);
  const file = await waitforfile(folder, name);
  const bytes = fs.readFileSync(file);
  fs.unlinkSync(file);
  return bytes;
}

// The first line where two byte strings part, for a readable failure.
function firstdifference(actual, expected) {
  const a = actual.toString('latin1').split('\n');
  const e = expected.toString('latin1').split('\n');
  for (let i = 0; i < Math.max(a.length, e.length); ++i)
    if (a[i] !== e[i])
      return `line ${i + 1}\n  expected: ${e[i]}\n    actual: ${a[i]}`;
  return 'none';
}

function assertsamebytes(actual, expected, what) {
  if (!Buffer.from(actual).equals(Buffer.from(expected)))
    assert.fail(`${what} differs from the native build's, first at ${firstdifference(actual, expected)}`);
}

async function upload(page, file) {
  const input = await page.$('#kifu-file');
  await input.uploadFile(file);
  await page.waitForFunction((name) => document.getElementById('kifu-name').textContent === name &&
                             !document.getElementById('message').textContent.startsWith('Reading '),
                             { timeout: TIMEOUT_MS }, path.basename(file));
  // Showing the file's text in the text area converts it once more after the
  // debounce, which renews the download links: wait past it.
  await settle(page);
}

async function settle(page) {
  // A conversion runs within one task after its debounce; wait past it.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 400)));
}

const checks = [];
function check(name, run) {
  checks.push({ name, run });
}

check('the example converts on opening, within the first result mark', async ({ page }) => {
  const sgf = await page.$eval('#sgf', (e) => e.textContent);
  assert.match(sgf, /^\(;FF\[4\]GM\[1\]SZ\[5\]/);
  const firstMs = await page.evaluate(() => performance.getEntriesByName('tovaline-first-result')[0].startTime);
  console.log(`first result ${firstMs.toFixed(1)} ms after the page was opened`);
});

check('uploaded games download the native record and picture, byte for byte', async ({ page, downloads }) => {
  for (const file of games()) {
    await upload(page, file);
    const base = path.basename(file, '.kifu');
    const record = native(['-o', '-', file]);
    assert.equal(record.status, 0, record.err);
    assertsamebytes(await download(page, downloads, '#download-sgf', `${base}.sgf`), record.out, `${base}.sgf`);
    const picture = native(['--picture', '-o', '-', file]);
    assert.equal(picture.status, 0, picture.err);
    assertsamebytes(await download(page, downloads, '#download-svg', `${base}.svg`), picture.out, `${base}.svg`);
  }
});

check('a file dropped on the page converts from its exact bytes', async ({ page, downloads }) => {
  // A real game whose first header is Latin-1, not UTF-8: the record must
  // keep its bytes as they are, which typed text would not.
  const game = fs.readFileSync(path.join(dataDir, 'games', 'gnugo-9-h2-s3.kifu'));
  const bytes = Buffer.concat([Buffer.from('Jos\xe9\n', 'latin1'), game.subarray(game.indexOf(10) + 1)]);
  const dropped = path.join(os.tmpdir(), `dropped-${process.pid}.kifu`);
  fs.writeFileSync(dropped, bytes);
  const record = native(['-o', '-', dropped]);
  fs.unlinkSync(dropped);
  assert.equal(record.status, 0, record.err);
  await page.evaluate((base64) => {
    const binary = atob(base64);
    const data = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], 'dropped.kifu'));
    document.body.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, bytes.toString('base64'));
  await page.waitForFunction(() => document.getElementById('kifu-name').textContent === 'dropped.kifu' &&
                             !document.getElementById('message').textContent.startsWith('Reading '),
                             { timeout: TIMEOUT_MS });
  assertsamebytes(await download(page, downloads, '#download-sgf', 'dropped.sgf'), record.out, 'dropped.sgf');
});

check('an edit that leaves the text as it was keeps the download links', async ({ page }) => {
  await upload(page, path.join(dataDir, 'games', 'gnugo-9-h0-s1.kifu'));
  const before = await page.$eval('#download-sgf', (e) => e.href);
  assert.match(before, /^blob:/);
  await page.$eval('#kifu-text', (text) => text.dispatchEvent(new Event('input', { bubbles: true })));
  await settle(page);
  assert.equal(await page.$eval('#download-sgf', (e) => e.href), before);
});

// Puts the caret at the end of the text's first line and types there.
async function typeafterfirstline(page, words) {
  await page.$eval('#kifu-text', (text) => {
    const end = text.value.indexOf('\n');
    text.focus();
    text.setSelectionRange(end, end);
  });
  await page.keyboard.type(words);
  await settle(page);
}

// The bytes with words put at the end of their first line, before its line end.
function withafterfirstline(bytes, words) {
  const lf = bytes.indexOf(10);
  const end = bytes[lf - 1] === 13 ? lf - 1 : lf;
  return Buffer.concat([bytes.subarray(0, end), words, bytes.subarray(end)]);
}

function nativerecord(scratch, bytes) {
  const file = path.join(scratch, 'expected.kifu');
  fs.writeFileSync(file, bytes);
  const record = native(['-o', '-', file]);
  assert.equal(record.status, 0, record.err);
  return record.out;
}

async function notice(page) {
  return page.$eval('#kifu-encoding', (e) => (e.hidden ? '' : e.querySelector('p').textContent));
}

check('an edit keeps every byte of the file that it leaves alone, and says when it cannot', async ({ page, downloads, scratch }) => {
  const game = fs.readFileSync(path.join(dataDir, 'games', 'gnugo-9-h2-s3.kifu'));
  const rest = game.subarray(game.indexOf(10) + 1);
  const crlf = (bytes) => Buffer.from(bytes.toString('latin1').replace(/\n/g, '\r\n'), 'latin1');
  const latin1 = Buffer.concat([Buffer.from('Kuwahara Sh\xfbsaku\n', 'latin1'), rest]);
  const files = [
    { name: 'latin1.kifu', bytes: latin1, utf8: false },
    { name: 'latin1-crlf.kifu', bytes: crlf(latin1), utf8: false },
    { name: 'bom.kifu', bytes: Buffer.concat([Buffer.from('\ufeffKuwahara Sh\u00fbsaku\n', 'utf8'), rest]), utf8: true },
  ];
  for (const { name, bytes, utf8 } of files) {
    const file = path.join(scratch, name);
    fs.writeFileSync(file, bytes);
    await upload(page, file);
    const told = await notice(page);
    if (utf8)
      assert.equal(told, '', name);
    else
      assert.match(told, new RegExp(`^${name} is not UTF-8.*Latin-1`), name);
    const base = path.basename(name, '.kifu');
    assertsamebytes(await download(page, downloads, '#download-sgf', `${base}.sgf`), nativerecord(scratch, bytes),
                    `${name} as opened`);
    await typeafterfirstline(page, ' ');
    assert.match(await page.$eval('#message', (e) => e.textContent), /^Converted/, name);
    assertsamebytes(await download(page, downloads, '#download-sgf', `${base}.sgf`),
                    nativerecord(scratch, withafterfirstline(bytes, Buffer.from(' '))), `${name} with a blank typed`);
  }

  // A character that the Latin-1 file can't hold converts nothing, until
  // the user chooses UTF-8 for the whole text.
  const shusaku = path.join(scratch, 'shusaku.kifu');
  fs.writeFileSync(shusaku, latin1);
  await upload(page, shusaku);
  await typeafterfirstline(page, '\u79c0');
  const refused = await page.$eval('#message', (e) => ({ text: e.textContent, error: e.classList.contains('tv-error') }));
  assert.ok(refused.error && /^Not converted: \u79c0 \(line 1, column 17\) has no Latin-1 byte/.test(refused.text),
            refused.text);
  assert.equal(await page.$eval('#download-sgf', (e) => e.getAttribute('aria-disabled')), 'true');
  await page.click('#kifu-as-utf8');
  await settle(page);
  assert.match(await notice(page), /converted as UTF-8 now/);
  const record = await download(page, downloads, '#download-sgf', 'shusaku.sgf');
  assertsamebytes(record, nativerecord(scratch, withafterfirstline(Buffer.concat([Buffer.from('Kuwahara Sh\u00fbsaku\n'), rest]),
                                                                   Buffer.from('\u79c0'))), 'shusaku.sgf as UTF-8');
  assert.ok(record.includes(Buffer.from('PB[Kuwahara Sh\u00fbsaku\u79c0]')), record.toString('utf8'));

  await upload(page, path.join(dataDir, 'golden', 'teaching.kifu'));
  assert.equal(await notice(page), '');
});

check('a typed diagram with a slip shows the finding at its line, chosen from the keyboard', async ({ page }) => {
  const kifu = 'Black\nWhite\nTyped game\n5\n0 0 0 0 0\n0 1 0 3 0\n0 2 5 0 0\n0 4 0 6 0\n0 0 5 0 0\n';
  await page.$eval('#kifu-text', (text) => { text.value = ''; });
  await page.type('#kifu-text', kifu);
  await page.waitForFunction(() => document.getElementById('sgf').textContent.includes('GC[Typed game]'),
                             { timeout: TIMEOUT_MS });
  const items = await page.$$eval('#findings li', (lis) => lis.map((li) => ({
    line: Number(li.dataset.line), column: Number(li.dataset.column), text: li.textContent })));

  const typed = path.join(os.tmpdir(), `typed-${process.pid}.kifu`);
  fs.writeFileSync(typed, kifu);
  const name = await page.$eval('#kifu-name', (e) => e.textContent);
  const expected = nativelines(['--check'], typed, name).out;
  fs.unlinkSync(typed);
  // Each finding as the command line prints it, its kind named.
  assert.deepEqual(items.map((item) => item.text).join('\n'), expected.join('\n'));
  const place = expected[0].slice(name.length).match(/^:(\d+):(\d+): error: /);
  assert.ok(place, expected[0]);
  assert.deepEqual([items[0].line, items[0].column], [Number(place[1]), Number(place[2])]);

  // Tab to the finding and press Enter: its entry is selected in the text
  // and its mark rung on the board.
  await page.focus('#findings li button');
  await page.keyboard.press('Enter');
  const chosen = await page.evaluate(() => {
    const text = document.getElementById('kifu-text');
    return {
      focused: document.activeElement === text,
      selected: text.value.slice(text.selectionStart, text.selectionEnd),
      before: text.value.slice(0, text.selectionStart),
      ringed: document.querySelectorAll('#board .finding-mark.selected[data-finding="1"]').length,
    };
  });
  assert.ok(chosen.focused);
  const lines = chosen.before.split('\n');
  assert.deepEqual([lines.length, lines[lines.length - 1].length + 1], [items[0].line, items[0].column]);
  assert.match(chosen.selected, /^\d+$/);
  assert.equal(chosen.ringed, 1);
});

check('a file that does not read says where, and the next one converts', async ({ page, scratch }) => {
  const bad = path.join(scratch, 'bad.kifu');
  fs.writeFileSync(bad, Buffer.from('Black\nWhite\nC\n3\n1 2 x\n0 0 0\n0 0 0\n', 'latin1'));
  await upload(page, bad);
  // As the command line prints it, converting and checking alike.
  const shown = await shownwords(page);
  assert.deepEqual(shown.log, ['kifu2sgf: error: bad.kifu:5:5: error in kifu file: unknown char x']);
  assert.deepEqual(shown.log, nativelines([], bad, 'bad.kifu').err);
  assert.deepEqual(shown.log, nativelines(['--check'], bad, 'bad.kifu').err);
  assert.equal(await page.$eval('#download-sgf', (e) => e.getAttribute('aria-disabled')), 'true');
  assert.equal(await page.$eval('#sgf', (e) => e.textContent), '');

  await upload(page, path.join(dataDir, 'golden', 'teaching.kifu'));
  assert.match(await page.$eval('#sgf', (e) => e.textContent), /^\(;FF\[4\]/);
});

check('a refused file shows its layout and its reading error as the command line does', async ({ page }) => {
  for (const name of fs.readdirSync(path.join(dataDir, 'refused')).filter((n) => n.endsWith('.kifu')).sort()) {
    const file = path.join(dataDir, 'refused', name);
    await upload(page, file);
    const expected = nativelines(['--check'], file, name);
    assert.ok(expected.out.length > 0, `${name} has no finding of its layout`);
    const shown = await shownwords(page);
    // A finding is one item, its notes on lines of their own within it.
    assert.deepEqual(shown.findings.join('\n'), expected.out.join('\n'), name);
    assert.deepEqual(shown.log, expected.err, name);
  }
});

// A finding's number is the list's own marker, which stands on the item's
// first line box, where an inline probe put first in the item stands too.
check('a finding that wraps has its number beside its first line', async ({ page }) => {
  await page.setViewport({ width: 360, height: 740 });
  await upload(page, path.join(dataDir, 'slips', 'gnugo-19-typed-101-for-100.kifu'));
  const at = await page.evaluate(() => {
    const item = document.querySelector('#findings li');
    const button = item.querySelector('button');
    const probe = document.createElement('span');
    probe.textContent = '\u200b';
    item.prepend(probe);
    const probed = probe.getBoundingClientRect();
    probe.remove();
    const box = button.getBoundingClientRect();
    return { probe: probed.top, top: box.top, bottom: box.bottom,
             line: parseFloat(getComputedStyle(button).lineHeight) };
  });
  await page.setViewport({ width: 1200, height: 900 });
  assert.ok(at.bottom - at.top > 3 * at.line, `the finding does not wrap: ${JSON.stringify(at)}`);
  assert.ok(at.probe < at.top + at.line, `the number stands below the first line: ${JSON.stringify(at)}`);
});

check('a file too large for memory is refused with a message, and the page goes on', async ({ page, scratch }) => {
  const huge = path.join(scratch, 'huge.kifu');
  fs.writeFileSync(huge, '');
  fs.truncateSync(huge, 300 * 1024 * 1024);
  await upload(page, huge);
  assert.match(await page.$eval('#message', (e) => e.textContent), /out of memory/);
  fs.unlinkSync(huge);

  await upload(page, path.join(dataDir, 'golden', 'example.kifu'));
  assert.match(await page.$eval('#sgf', (e) => e.textContent), /^\(;FF\[4\]GM\[1\]SZ\[5\]/);
  await page.type('#kifu-text', ' ');
  await settle(page);
  assert.equal(await page.$eval('#message', (e) => e.classList.contains('tv-error')), false);
});

check('a game over figures shows one figure at a time, and a chosen finding its figure', async ({ page, scratch }) => {
  const shown = () => page.evaluate(() => {
    const svg = document.querySelector('#board svg');
    const groups = [...svg.querySelectorAll(':scope > g.figure')];
    return {
      nav: !document.getElementById('figure-nav').hidden,
      caption: document.getElementById('figure-caption').textContent,
      visible: groups.filter((g) => g.style.display !== 'none').map((g) => g.id),
      viewBox: svg.getAttribute('viewBox'),
      previous: document.getElementById('figure-previous').disabled,
      next: document.getElementById('figure-next').disabled,
    };
  });
  const game = path.join(dataDir, 'figures', 'ear-reddening.absolute.kifu');
  await upload(page, game);
  // Each figure's view is its band of the whole picture the command line draws.
  const whole = native(['--picture', '-o', '-', game]).out.toString('utf8');
  const tops = [...whole.matchAll(/<g class="figure" id="figure-\d+"(?: transform="translate\(0 (\d+)\)")?>/g)]
    .map((m) => Number(m[1] || 0));
  assert.equal(tops.length, 6);
  const width = /viewBox="0 0 (\d+) /.exec(whole)[1];
  let now = await shown();
  assert.deepEqual([now.nav, now.visible, now.previous, now.next], [true, ['figure-1'], true, false]);
  assert.equal(now.caption, 'Figure 1 of 6: Figure 1 (1–50)');
  assert.equal(now.viewBox, `0 0 ${width} ${tops[1]}`);
  await page.click('#figure-next');
  await page.click('#figure-next');
  now = await shown();
  assert.deepEqual(now.visible, ['figure-3']);
  assert.equal(now.viewBox, `0 ${tops[2]} ${width} ${tops[3] - tops[2]}`);
  assert.match(now.caption, /^Figure 3 of 6: Figure 3 \(/);

  // An edit keeps the figure; a slip typed in figure 4, chosen, shows figure 4.
  const bytes = fs.readFileSync(game);
  let at = -1;
  for (let k = 0; k < 3; ++k)
    at = bytes.indexOf('@figure', at + 1);
  const stone = bytes.indexOf('B', bytes.indexOf(10, at));
  const slip = Buffer.concat([bytes.subarray(0, stone), Buffer.from('W'), bytes.subarray(stone + 1)]);
  await page.$eval('#kifu-text', (text, value) => {
    text.value = value;
    text.dispatchEvent(new Event('input', { bubbles: true }));
  }, slip.toString('utf8'));
  await page.waitForFunction(() => document.querySelectorAll('#findings li').length > 0, { timeout: TIMEOUT_MS });
  assert.deepEqual((await shown()).visible, ['figure-3']);
  await page.click('#findings li button');
  now = await shown();
  assert.deepEqual([now.visible, now.previous, now.next], [['figure-4'], false, false]);
  assert.equal(await page.$$eval('#board g.figure .finding-mark.selected', (marks) =>
    marks.filter((m) => m.closest('g.figure').style.display !== 'none').length), 1);

  // A game on one diagram shows no figure buttons.
  await upload(page, path.join(dataDir, 'golden', 'teaching.kifu'));
  assert.equal((await shown()).nav, false);
});

check('at phone width nothing needs scrolling sideways and every control has a label', async ({ page }) => {
  await page.setViewport({ width: 360, height: 740 });
  await settle(page);
  const layout = await page.evaluate(() => ({
    width: document.documentElement.scrollWidth,
    unlabelled: [...document.querySelectorAll('input, textarea, button, a')]
      .filter((e) => !(e.labels && e.labels.length) && !e.getAttribute('aria-label') && !e.textContent.trim())
      .map((e) => e.id || e.tagName),
  }));
  assert.ok(layout.width <= 360, `the page is ${layout.width} px wide`);
  assert.deepEqual(layout.unlabelled, []);
  await page.setViewport({ width: 1200, height: 900 });
});

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tovaline-page-'));
  const downloads = path.join(scratch, 'downloads');
  fs.mkdirSync(downloads);
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${path.join(scratch, 'profile')}`],
  });
  let failed = 0;
  try {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const page = await browser.newPage();
    await page.setViewport({ width: 1200, height: 900 });
    const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (entry) => { if (entry.type() === 'error') problems.push(entry.text()); });
    await page.goto(pageUrl);
    await page.waitForFunction(() => document.getElementById('sgf').textContent !== '', { timeout: TIMEOUT_MS });

    for (const { name, run } of checks) {
      try {
        await run({ page, downloads, scratch });
        console.log(`ok: ${name}`);
      } catch (error) {
        ++failed;
        console.log(`FAILED: ${name}\n  ${error.message}`);
      }
    }
    const left = requests.filter((url) => url !== pageUrl && !url.startsWith('blob:') && !url.startsWith('data:'));
    if (left.length > 0 || requests.filter((url) => url.startsWith('data:')).length > 0) {
      ++failed;
      console.log(`FAILED: requests left the page: ${requests.filter((u) => u !== pageUrl).slice(0, 5).join(' ')}`);
    } else {
      console.log(`ok: no request left the page (${requests.length} made, all the page itself or its downloads)`);
    }
    if (problems.length > 0) {
      ++failed;
      console.log(`FAILED: the page reported errors: ${problems.join('; ')}`);
    }
    if (screenshotAt) {
      await upload(page, path.join(dataDir, 'slips', 'gnugo-19-typed-101-for-100.kifu'));
      await page.focus('#findings li button');
      await page.keyboard.press('Enter');
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: screenshotAt });
    }
  } finally {
    await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(failed === 0 ? 'page: all checks passed' : `page: ${failed} checks failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
