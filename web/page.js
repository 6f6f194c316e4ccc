// The page around the module: reads the typed text or the chosen file as
// bytes, converts them (debounced while typing) and shows the board, the
// findings, the messages and the record, with links that download exactly
// the record's bytes and the picture. An edit never changes a byte of the
// file that it leaves alone.
'use strict';

(function () {
  const DEBOUNCE_MS = 250;
  const MAX_SHOWN_BYTES = 1 << 20;
  const $ = (id) => document.getElementById(id);
  const text = $('kifu-text');
  const fileInput = $('kifu-file');
  const nameLabel = $('kifu-name');
  const message = $('message');
  const logList = $('log');
  const board = $('board');
  const figureNav = $('figure-nav');
  const figureCaption = $('figure-caption');
  const figurePrevious = $('figure-previous');
  const figureNext = $('figure-next');
  const findingsList = $('findings');
  const findingsMore = $('findings-more');
  const sgf = $('sgf');
  const downloadSgf = $('download-sgf');
  const downloadSvg = $('download-svg');
  const encoding = $('kifu-encoding');
  const encodingWords = $('kifu-encoding-words');
  const asUtf8 = $('kifu-as-utf8');
  const encoder = new TextEncoder();
  // A byte order mark is the file's first bytes, kept in the text as U+FEFF.
  const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
  // The browser's UTF-8 is the core's: no overlong forms, no surrogate
  // halves, nothing above U+10FFFF.
  const strictDecoder = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

  let module = null;
  let starting = null;
  // What is shown: the bytes converted, the name they go by, and the text
  // that stands for them in the text area (which keeps no CR: the reader
  // counts CR LF, CR and LF alike, and no record holds them).
  let source = { name: 'game.kifu', bytes: encoder.encode(text.value), value: text.value };
  // How the text becomes bytes. Typed text and a UTF-8 file are UTF-8; a
  // file that is not is shown a byte a character, as Latin-1, so that each
  // byte an edit leaves alone is the file's, whatever its charset.
  let latin1 = false;
  let shown = null; // { findings, selected, source }
  let timer = 0;
  let sgfUrl = '';
  let firstResult = true;
  // The figure shown of a game over figures, from 0; an edit keeps it.
  let figureShown = 0;

  // The module's bytes, packed into the page with gzip.
  function wasmBytes() {
    const binary = atob(TOVALINE_WASM);
    const packed = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i)
      packed[i] = binary.charCodeAt(i);
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  // The module, started once and again after it has failed.
  function start() {
    if (!starting) {
      starting = wasmBytes()
        .then((bytes) => createTovaline({ wasmBinary: new Uint8Array(bytes) }))
        .then((m) => { module = m; return m; });
    }
    return starting;
  }

  function say(text, isError) {
    message.textContent = text;
    message.classList.toggle('tv-error', !!isError);
  }

  function latin1text(bytes) {
    let shownText = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      shownText += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return shownText;
  }

  function isutf8(bytes) {
    try {
      strictDecoder.decode(bytes);
      return true;
    } catch (error) {
      return false;
    }
  }

  // The text of bytes as the text area shows them.
  function textof(bytes) {
    return latin1 ? latin1text(bytes) : decoder.decode(bytes);
  }

  // The bytes of the text, or the index of its first character that Latin-1
  // has no byte for.
  function bytesof(value) {
    if (!latin1)
      return encoder.encode(value);
    const bytes = new Uint8Array(value.length);
    for (let i = 0; i < value.length; ++i) {
      const code = value.charCodeAt(i);
      if (code > 0xff)
        return i;
      bytes[i] = code;
    }
    return bytes;
  }

  function shownotice(words, offerUtf8) {
    encoding.hidden = !words;
    encodingWords.textContent = words;
    asUtf8.hidden = !offerUtf8;
  }

  function basename(name) {
    return name.replace(/\.kifu$/i, '');
  }

  // The lines of the findings, as kifu2sgf --check --format json prints
  // them, gathered into findings (an error or a warning, then its notes),
  // each with its text as kifu2sgf --check prints it.
  function findingsof(lines, texts) {
    const findings = [];
    for (const line of lines) {
      if (line.kind !== 'note' || findings.length === 0)
        findings.push({ number: findings.length + 1, line: line.line, column: line.column, kind: line.finding,
                        text: texts[findings.length] });
    }
    return findings;
  }

  // Runs the module over bytes; null when it has no result (out of
  // memory), after saying so.
  function run(bytes, name, selected, listFindings) {
    const m = module;
    const nameSize = m.lengthBytesUTF8(name) + 1;
    const namePointer = m._malloc(nameSize);
    const bytesPointer = m._malloc(Math.max(bytes.length, 1));
    try {
      if (!namePointer || !bytesPointer) {
        say(`${name} is too large to convert here: out of memory (${bytes.length} bytes).`, true);
        return null;
      }
      m.stringToUTF8(name, namePointer, nameSize);
      m.HEAPU8.set(bytes, bytesPointer);
      if (m._tovaline_convert(namePointer, bytesPointer, bytes.length, selected, listFindings ? 1 : 0) !== 0) {
        say(`Out of memory converting ${name}.`, true);
        return null;
      }
      const result = JSON.parse(m.UTF8ToString(m._tovaline_json()));
      result.findings = findingsof(result.findings, result.findingTexts);
      const recordPointer = m._tovaline_record();
      result.record = m.HEAPU8.slice(recordPointer, recordPointer + m._tovaline_record_size());
      const svgPointer = m._tovaline_svg();
      result.svg = decoder.decode(m.HEAPU8.subarray(svgPointer, svgPointer + m._tovaline_svg_size()));
      m._tovaline_release();
      return result;
    } finally {
      if (bytesPointer)
        m._free(bytesPointer);
      if (namePointer)
        m._free(namePointer);
    }
  }

  // A trap inside the module leaves it unusable: a fresh one is started
  // for the next conversion.
  function safely(work) {
    return start().then(work).catch((error) => {
      module = null;
      starting = null;
      say(`The converter stopped on this file (${error && error.message ? error.message : error}); it starts afresh for the next one.`, true);
      return null;
    });
  }

  // Each message as kifu2sgf prints it: an error, then its note.
  function showlog(result) {
    logList.textContent = '';
    for (const line of result.log) {
      line.lines.forEach((printed, k) => {
        const item = document.createElement('li');
        if (line.level === 'error' && k === 0)
          item.className = 'tv-error';
        item.textContent = printed;
        logList.appendChild(item);
      });
    }
  }

  function showfindings(result) {
    findingsList.textContent = '';
    for (const finding of result.findings) {
      const item = document.createElement('li');
      item.dataset.line = String(finding.line);
      item.dataset.column = String(finding.column);
      item.dataset.finding = String(finding.number);
      item.dataset.kind = finding.kind;
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = finding.text;
      button.addEventListener('click', () => choose(finding.number));
      item.appendChild(button);
      findingsList.appendChild(item);
    }
    const more = result.total - result.findings.length;
    findingsMore.textContent = result.total === 0 ? (result.converted ? 'No slips found.' : '')
                             : more > 0 ? `… and ${more} more findings.` : '';
  }

  function showrecord(result, name) {
    if (sgfUrl)
      URL.revokeObjectURL(sgfUrl);
    sgfUrl = '';
    if (result.converted) {
      sgfUrl = URL.createObjectURL(new Blob([result.record], { type: 'application/x-go-sgf' }));
      sgf.textContent = textof(result.record);
    } else {
      sgf.textContent = '';
    }
    for (const [link, extension, url] of [[downloadSgf, '.sgf', sgfUrl], [downloadSvg, '.svg', '#']]) {
      link.download = basename(name) + extension;
      link.href = result.converted ? url : '#';
      link.setAttribute('aria-disabled', result.converted ? 'false' : 'true');
    }
  }

  // The picture holds every figure, one under the other: the board shows
  // one at a time, by narrowing the picture's view to it.
  function figuregroups() {
    const svg = board.querySelector('svg');
    return svg ? [...svg.querySelectorAll(':scope > g.figure')] : [];
  }

  function figuretop(group) {
    const moved = /translate\(\s*[-\d.]+[\s,]+([-\d.]+)\s*\)/.exec(group.getAttribute('transform') || '');
    return moved ? Number(moved[1]) : 0;
  }

  function showfigure(k) {
    const groups = figuregroups();
    figureNav.hidden = groups.length < 2;
    if (groups.length < 2)
      return;
    const svg = board.querySelector('svg');
    if (!svg.dataset.whole)
      svg.dataset.whole = svg.getAttribute('viewBox');
    const [x, y, width, height] = svg.dataset.whole.split(/\s+/).map(Number);
    figureShown = Math.max(0, Math.min(k, groups.length - 1));
    const top = y + figuretop(groups[figureShown]);
    const bottom = figureShown + 1 < groups.length ? y + figuretop(groups[figureShown + 1]) : y + height;
    svg.setAttribute('viewBox', `${x} ${top} ${width} ${bottom - top}`);
    svg.setAttribute('height', String(bottom - top));
    groups.forEach((group, i) => { group.style.display = i === figureShown ? '' : 'none'; });
    const caption = groups[figureShown].querySelector('.caption');
    figureCaption.textContent = `Figure ${figureShown + 1} of ${groups.length}` +
                                (caption ? `: ${caption.textContent}` : '');
    figurePrevious.disabled = figureShown === 0;
    figureNext.disabled = figureShown === groups.length - 1;
  }

  function show(result, name) {
    showlog(result);
    showfindings(result);
    board.innerHTML = result.svg;
    showfigure(figureShown);
    showrecord(result, name);
    shown = { findings: result.findings, selected: 0, source };
    if (result.converted)
      say(result.total === 0 ? 'Converted.' : `Converted, with ${result.total} finding${result.total === 1 ? '' : 's'} to look at.`);
    else
      say('This diagram does not convert: see the message below.', true);
    if (firstResult) {
      firstResult = false;
      performance.mark('tovaline-first-result');
    }
  }

  function convert() {
    clearTimeout(timer);
    const current = source;
    // Converting what is shown again would only renew the download links,
    // under a user who may be following one.
    if (shown && shown.source === current)
      return Promise.resolve(null);
    return safely(() => {
      const result = run(current.bytes, current.name, 0, false);
      if (result && current === source)
        show(result, current.name);
      else if (!result)
        clear();
    });
  }

  function clear() {
    logList.textContent = '';
    findingsList.textContent = '';
    findingsMore.textContent = '';
    board.textContent = '';
    showrecord({ converted: false }, source.name);
    shown = null;
  }

  // The offset in bytes of a place (line and column from 1, the column in
  // bytes); lines end at CR LF, LF or a lone CR, as the reader counts them.
  function byteoffset(bytes, line, column) {
    let at = 0;
    for (let current = 1; current < line && at < bytes.length; ++at) {
      if (bytes[at] === 10 || (bytes[at] === 13 && bytes[at + 1] !== 10))
        ++current;
    }
    return Math.min(at + column - 1, bytes.length);
  }

  // Selects the entry of a finding in the text and rings it on the board.
  function choose(number) {
    if (!shown)
      return;
    const finding = shown.findings.find((f) => f.number === number);
    if (!finding)
      return;
    shown.selected = number;
    for (const item of findingsList.children)
      item.classList.toggle('tv-chosen', item.dataset.finding === String(number));
    for (const mark of board.querySelectorAll('[data-finding]'))
      mark.classList.toggle('selected', mark.getAttribute('data-finding') === String(number));
    const mark = board.querySelector(`[data-finding="${number}"]`);
    const group = mark ? mark.closest('g.figure') : null;
    if (group)
      showfigure(figuregroups().indexOf(group));
    if (!finding.line)
      return;
    // The text area holds the bytes decoded; what it counts are UTF-16 units.
    const bytes = source.bytes;
    const start = byteoffset(bytes, finding.line, finding.column || 1);
    let end = start;
    while (end < bytes.length && ![9, 10, 13, 32].includes(bytes[end]))
      ++end;
    const from = textof(bytes.subarray(0, start)).replace(/\r\n?/g, '\n').length;
    const to = textof(bytes.subarray(0, end)).replace(/\r\n?/g, '\n').length;
    text.focus();
    text.setSelectionRange(from, Math.max(to, from + 1));
  }

  function openfile(file) {
    say(`Reading ${file.name}…`);
    const reader = new FileReader();
    reader.onload = () => {
      const bytes = new Uint8Array(reader.result);
      nameLabel.textContent = file.name;
      figureShown = 0;
      // No kifu is that long; a text area holding megabytes would stall the page.
      const showable = bytes.length <= MAX_SHOWN_BYTES;
      latin1 = showable && !isutf8(bytes);
      text.value = showable ? textof(bytes) : `(${file.name} is ${bytes.length} bytes long: too long to show here)`;
      source = { name: file.name, bytes, value: text.value };
      shownotice(latin1 ? `${file.name} is not UTF-8, so each of its bytes is shown as one Latin-1 character: ` +
                          'an edit keeps every byte it leaves alone, and a character that Latin-1 lacks is ' +
                          'converted only once you choose to convert the text as UTF-8.' : '', latin1);
      convert();
    };
    reader.onerror = () => say(`Can't read ${file.name}: ${reader.error ? reader.error.message : 'unknown error'}.`, true);
    reader.readAsArrayBuffer(file);
  }

  // Text that the file's bytes can't hold is not converted until the user
  // chooses UTF-8: no byte is made up for it.
  function refuse(value, at) {
    clear();
    const before = value.slice(0, at).split('\n');
    const character = String.fromCodePoint(value.codePointAt(at));
    say(`Not converted: ${character} (line ${before.length}, column ${before[before.length - 1].length + 1}) ` +
        `has no Latin-1 byte to keep ${source.name} as it was. Delete it, or convert the text as UTF-8, ` +
        'which writes each character above 127 as UTF-8.', true);
  }

  // Text as it was converts to nothing new, unless a refusal cleared it.
  function edited() {
    clearTimeout(timer);
    if (text.value !== source.value) {
      const bytes = bytesof(text.value);
      if (typeof bytes === 'number') {
        refuse(text.value, bytes);
        return;
      }
      source = { name: source.name, bytes, value: text.value };
    }
    timer = setTimeout(convert, DEBOUNCE_MS);
  }

  text.addEventListener('input', edited);

  asUtf8.addEventListener('click', () => {
    latin1 = false;
    shownotice(`The text of ${source.name} is converted as UTF-8 now, as typed text is: ` +
               'its characters above 127 are no longer the file\'s bytes.', false);
    source = { name: source.name, bytes: encoder.encode(text.value), value: text.value };
    convert();
  });

  figurePrevious.addEventListener('click', () => showfigure(figureShown - 1));
  figureNext.addEventListener('click', () => showfigure(figureShown + 1));

  fileInput.addEventListener('change', () => {
    if (fileInput.files.length > 0)
      openfile(fileInput.files[0]);
  });

  // The picture to download is the one the command line draws, its
  // findings listed under the board: drawn when the link is followed.
  downloadSvg.addEventListener('click', (event) => {
    if (!module || !shown) {
      event.preventDefault();
      return;
    }
    const current = source;
    let result = null;
    try {
      result = run(current.bytes, current.name, 0, true);
    } catch (error) {
      module = null;
      starting = null;
    }
    if (!result || !result.svg) {
      event.preventDefault();
      return;
    }
    if (downloadSvg.href.startsWith('blob:'))
      URL.revokeObjectURL(downloadSvg.href);
    downloadSvg.href = URL.createObjectURL(new Blob([result.svg], { type: 'image/svg+xml' }));
  });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('tv-dragging');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.target === document.documentElement || event.relatedTarget === null)
      document.body.classList.remove('tv-dragging');
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('tv-dragging');
    const files = event.dataTransfer ? event.dataTransfer.files : null;
    if (files && files.length > 0)
      openfile(files[0]);
  });

  convert();
})();
