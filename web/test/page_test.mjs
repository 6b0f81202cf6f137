// The web page in a real browser: serves the built site on 127.0.0.1, drives
// the installed Chromium (headless, through the DevTools protocol) and checks
// the page against the native environment run headless with the same keys.
//
//   node page_test.mjs SITE_DIR NATIVE_BIN_DIR
//
// CHROMIUM names another browser binary; VETLAN_BENCH_PROGRAM=FILE.TRV also
// times that program's fast run in the page against the native headless one.
// The page's screens are left in SITE_DIR/../page-test/ as PNGs, and the native
// ones beside them where they differ.

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

const [siteDir, nativeBin] = process.argv.slice(2).map(p => path.resolve(p));
if (!siteDir || !nativeBin) {
  console.error('usage: node page_test.mjs SITE_DIR NATIVE_BIN_DIR');
  process.exit(2);
}
const outputDir = path.join(path.dirname(siteDir), 'page-test');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vetlan-page-'));
const readyLimitMs = 1000;
const waitingCpuLimit = 0.02;  // share of one core while waiting for a key

// --- The site and the browser ----------------------------------------------------

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(bytes);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch() {
  // The sandbox cannot start as root; as any other user it stays on. Containers
  // often have a small /dev/shm, which the browser then leaves alone.
  const args = ['--disable-dev-shm-usage', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args});
}

// --- The page --------------------------------------------------------------------

async function waitForReady(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.vetlanPage && Module.vetlanPage.readyAt !== undefined,
                             {timeout: 20000});
  await atRest(page);
}

const atRest = page => page.evaluate(() => Module.vetlanPage.atRest());

async function open(page, base, query) {
  await page.goto(base + query);
  await waitForReady(page);
}

// Keys as the native script names them ("Alt-F9", "Enter", "Esc").
async function pressKey(page, name) {
  const parts = name.split('-');
  const key = {Esc: 'Escape'}[parts.at(-1)] || parts.at(-1);
  const modifiers = parts.slice(0, -1).map(m => ({Ctrl: 'Control'})[m] || m);
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of modifiers.reverse()) await page.keyboard.up(m);
}

// Steps are [kind, text]: 'type' types the text, 'key' presses a key. Each step
// waits until the environment is at rest, as the native script's idle does.
async function perform(page, steps) {
  for (const [kind, text] of steps) {
    if (kind === 'type') await page.keyboard.type(text);
    else await pressKey(page, text);
    await atRest(page);
  }
}

// Clicks a screen pixel, wherever the page has put and scaled the canvas.
async function clickAt(page, x, y, clickCount = 1) {
  const box = await (await page.$('#screen')).boundingBox();
  const {width, height} = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return {width: canvas.width, height: canvas.height};
  });
  const at = [box.x + (x + 0.5) * box.width / width, box.y + (y + 0.5) * box.height / height];
  for (let click = 1; click <= clickCount; click++) await page.mouse.click(...at, {clickCount: click});
}

const sameImage = (a, b) => a.width === b.width && a.height === b.height && a.data.equals(b.data);

async function canvasImage(page) {
  const {width, height, base64} = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return {width: canvas.width, height: canvas.height, base64: btoa(text)};
  });
  return {width, height, data: Buffer.from(base64, 'base64')};
}

// --- The native environment --------------------------------------------------------

// A folder with the example programs, as the page's folder starts.
function nativeFolder(name) {
  const folder = path.join(scratch, name);
  fs.mkdirSync(folder);
  for (const file of fs.readdirSync(nativeBin).filter(f => f.endsWith('.TRV'))) fs.copyFileSync(path.join(nativeBin, file), path.join(folder, file));
  return folder;
}

// By default Esc after the shot closes what the steps opened, so the script's
// end ends the program.
function scriptOf(steps, shot, after = [['key', 'Esc']]) {
  const lines = [];
  const add = list => { for (const [kind, text] of list) lines.push(`${kind} ${text}`, 'idle'); };
  add(steps);
  if (shot) {
    lines.push(`shot ${shot}`);
    add(after);
  }
  return lines.join('\n') + '\n';
}

function runNative(program, folder, steps, shot, args, after) {
  const script = path.join(folder, 'script.txt');
  fs.writeFileSync(script, scriptOf(steps, shot, after));
  execFileSync(path.join(nativeBin, program), ['--headless', `--script=${script}`, ...args], {cwd: folder, stdio: 'inherit', timeout: 60000});
}

function nativeShot(program, folder, steps, args, after) {
  const shot = path.join(folder, 'shot.png');
  runNative(program, folder, steps, shot, args, after);
  const png = PNG.sync.read(fs.readFileSync(shot));
  return {width: png.width, height: png.height, data: png.data};
}

// --- Checks --------------------------------------------------------------------

let failures = 0;

function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

function writePng(file, image) {
  const png = new PNG({width: image.width, height: image.height});
  image.data.copy(png.data);
  fs.mkdirSync(path.dirname(file), {recursive: true});
  fs.writeFileSync(file, PNG.sync.write(png));
}

// `apart` is a rectangle {x1, y1, x2, y2} left out of the comparison.
function sameScreen(what, page, native, apart = null) {
  let differing = 0;
  const left = (x, y) => apart && x >= apart.x1 && x <= apart.x2 && y >= apart.y1 && y <= apart.y2;
  if (page.width === native.width && page.height === native.height)
    for (let i = 0; i < page.data.length; i += 4)
      if (page.data.readUInt32BE(i) !== native.data.readUInt32BE(i) && !left((i / 4) % page.width, Math.floor(i / 4 / page.width)))
        differing++;
  const same = page.width === native.width && page.height === native.height && differing === 0;
  // The page's screens are kept to be looked at; the native ones when they differ.
  const stem = what.replace(/\W+/g, '-');
  writePng(path.join(outputDir, `${stem}-page.png`), page);
  if (!same) writePng(path.join(outputDir, `${stem}-native.png`), native);
  check(same, what, same ? '' : `${page.width}x${page.height} against ${native.width}x${native.height}, ${differing} pixels differ`);
}

async function waitForFile(file, ms) {
  for (let waited = 0; waited < ms; waited += 50) {
    if (fs.existsSync(file)) return true;
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  return false;
}

// --- The session -----------------------------------------------------------------

const program = [
  ['type', '{ Список: узлы A и B }'], ['key', 'Enter'],
  ['type', 'USES VARS;'], ['key', 'Enter'],
  ['type', 'BEGIN'], ['key', 'Enter'],
  ['type', "NEW(P); P^.INFO := 'A'; NEW(Q); Q^.INFO := 'B';"], ['key', 'Enter'],
  ['type', 'P^.LLINK := Q; WRITELN(P^.INFO, P^.LLINK^.INFO);'], ['key', 'Enter'],
  ['type', 'END.'],
  ['key', 'Alt-F9'],
];

// A program from the computer: code page 866 with CR LF, as a save writes it.
const openedText = '{ Программа с компьютера }\r\nUSES VARS;\r\nBEGIN\r\n  WRITELN(\'OK\');\r\nEND.\r\n';
const cp866 = text => Buffer.from([...text].map(c => {
  const u = c.codePointAt(0);
  if (u < 0x80) return u;
  if (u >= 0x410 && u <= 0x43F) return u - 0x410 + 0x80;
  if (u >= 0x440 && u <= 0x44F) return u - 0x440 + 0xE0;
  throw new Error(`no code page 866 byte for ${c}`);
}));

async function main() {
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const page = await browser.newPage();
  page.on('pageerror', error => check(false, 'the page runs without errors', error.message));
  await page.setViewport({width: 1280, height: 1024});
  try {
    // The splash picture first, then the environment after a key.
    await open(page, base, '');
    sameScreen('the splash picture', await canvasImage(page), nativeShot('trovlogo', nativeFolder('splash'), [], []));
    await pressKey(page, 'Enter');
    await page.waitForFunction(() => document.getElementById('screen').width === 640);
    await atRest(page);

    // Ready time, with the splash skipped.
    await open(page, base, '?skip-splash');
    const readyMs = await page.evaluate(() => Module.vetlanPage.readyAt);
    check(readyMs < readyLimitMs, 'ready within 1 s', `${Math.round(readyMs)} ms`);

    // The screen is a whole multiple of its pixels, centred, following the window.
    for (const [width, height, factor] of [[1280, 1024, 2], [1000, 700, 1], [2000, 1600, 3]]) {
      await page.setViewport({width, height});
      // The page fits the screen when the browser reports the new size.
      await page.waitForFunction(w => document.getElementById('screen').getBoundingClientRect().width === w, {timeout: 2000},
                                 640 * factor).catch(() => null);
      const box = await (await page.$('#screen')).boundingBox();
      const centred = Math.abs(box.x + box.width / 2 - width / 2) <= 1;
      check(box.width === 640 * factor && box.height === 480 * factor && centred, `the screen fits a ${width}x${height} window`,
            `${box.width}x${box.height} at ${box.x},${box.y}`);
    }
    await page.setViewport({width: 1280, height: 1024});

    // A page waiting for a key uses no CPU (once the start's own work is done;
    // what is left is the browser's blinking of the text field's caret).
    await new Promise(resolve => setTimeout(resolve, 1000));
    const before = await page.metrics();
    await new Promise(resolve => setTimeout(resolve, 2000));
    const after = await page.metrics();
    const cpu = (after.TaskDuration - before.TaskDuration) / ((after.Timestamp - before.Timestamp) || 1);
    check(cpu < waitingCpuLimit, 'no CPU while waiting for a key', `${(cpu * 100).toFixed(2)} % of a core`);

    // A second tab on the same folder is warned, and so is the first.
    const second = await browser.newPage();
    await open(second, base, '?skip-splash');
    const warned = tab => tab.$eval('#warning', element => !element.hidden);
    check(await warned(second) && await warned(page), 'two tabs on one folder are warned');
    await second.close();

    // A program typed and run gives the native screen; saved, it is in the
    // folder's file list after a reload.
    const folder = nativeFolder('session');
    await open(page, base, '?file=T1.TRV&skip-splash');
    await perform(page, program);
    // A double click on the top strip pulses the palette until a key; then
    // the screen is as it was.
    const still = await canvasImage(page);
    await clickAt(page, 100, 8, 2);
    await new Promise(resolve => setTimeout(resolve, 400));
    const pulsing = await canvasImage(page);
    await pressKey(page, 'Enter');
    await atRest(page);
    check(!sameImage(still, pulsing) && sameImage(still, await canvasImage(page)),
          'a double click pulses the palette, a key ends it');

    const save = [['key', 'F2']];
    sameScreen('a typed program after its fast run', await canvasImage(page), nativeShot('trov', folder, program, ['T1.TRV'], save));
    await perform(page, save);
    await page.evaluate(() => Module.vetlanPage.stored());
    await open(page, base, '?file=T1.TRV&skip-splash');
    const listing = [['key', 'F3']];
    await perform(page, listing);
    // The list's mask line names the folder, which is /student in the page.
    const maskLine = {x1: 186, y1: 158, x2: 455, y2: 175};
    sameScreen('the saved program in the file list after a reload', await canvasImage(page),
               nativeShot('trov', folder, listing, ['T1.TRV']), maskLine);

    // ?file= takes plain file names only: anything else cannot become an option.
    await open(page, base, '?file=--run&skip-splash');
    sameScreen('a ?file= that is no file name starts with LIST.TRV', await canvasImage(page),
               nativeShot('trov', folder, [], ['LIST.TRV']));

    // Open from the computer: copied into the folder and loaded.
    const upload = path.join(scratch, 'OPENED.TRV');
    fs.writeFileSync(upload, cp866(openedText));
    await open(page, base, '?skip-splash');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await Promise.all([page.waitForNavigation(), chooser.accept([upload])]);
    await waitForReady(page);
    const stored = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/student/OPENED.TRV'))));
    check(stored.equals(cp866(openedText)), 'an opened file is copied into the folder byte for byte');
    fs.copyFileSync(upload, path.join(folder, 'OPENED.TRV'));
    sameScreen('an opened file in the editor', await canvasImage(page), nativeShot('trov', folder, [], ['OPENED.TRV']));

    // Download: the bytes a save writes.
    const downloads = path.join(scratch, 'downloads');
    fs.mkdirSync(downloads);
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.click('#download');
    const downloaded = path.join(downloads, 'OPENED.TRV');
    const arrived = await waitForFile(downloaded, 5000);
    runNative('trov', folder, [['key', 'F2']], null, ['OPENED.TRV']);
    check(arrived, 'a download arrives');
    check(arrived && fs.readFileSync(downloaded).equals(fs.readFileSync(path.join(folder, 'OPENED.TRV'))),
          'a download holds the bytes a save writes');

    // Unsaved changes: leaving the page asks first.
    await page.keyboard.type('x');
    await atRest(page);
    let asked = false;
    page.once('dialog', dialog => {
      asked = dialog.type() === 'beforeunload';
      dialog.accept();
    });
    await open(page, base, '?skip-splash');
    check(asked, 'leaving the page with unsaved changes asks first');

    // Quitting ends the environment; the page offers a new start.
    await pressKey(page, 'Alt-F4');
    await page.waitForSelector('#ended:not([hidden])', {timeout: 5000}).catch(() => null);
    check(await page.$eval('#ended', element => !element.hidden), 'after quitting the page offers a new start');

    if (process.env.VETLAN_BENCH_PROGRAM) await bench(page, base, process.env.VETLAN_BENCH_PROGRAM);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
  console.log(failures ? `${failures} check(s) failed` : 'all page checks passed');
  process.exit(failures ? 1 : 0);
}

// The fast run of a program in the page against the native headless one, each
// timed from the key to the rest after it (the native start subtracted).
async function bench(page, base, programFile) {
  const name = path.basename(programFile).toUpperCase();
  const bytes = Array.from(fs.readFileSync(programFile));
  await page.evaluate((file, content) => FS.writeFile('/student/' + file, new Uint8Array(content)), name, bytes);
  const pageTimes = [];
  const nativeTimes = [];
  const folder = nativeFolder('bench');
  fs.copyFileSync(programFile, path.join(folder, name));
  for (let round = 0; round < 3; round++) {
    await open(page, base, `?file=${name}&skip-splash`);
    const start = Date.now();
    await perform(page, [['key', 'Alt-F9']]);
    pageTimes.push(Date.now() - start);
    let t = Date.now();
    runNative('trov', folder, [], null, [name]);
    const startOnly = Date.now() - t;
    t = Date.now();
    runNative('trov', folder, [['key', 'Alt-F9']], null, [name]);
    nativeTimes.push(Date.now() - t - startOnly);
  }
  const median = list => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log(`bench ${name}: page ${median(pageTimes)} ms, native headless ${median(nativeTimes)} ms, ` +
              `ratio ${(median(pageTimes) / Math.max(1, median(nativeTimes))).toFixed(2)}`);
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
