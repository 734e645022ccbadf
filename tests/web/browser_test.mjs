// The web build played in headless chromium as a phone with a touch screen.
//     node tests/web/browser_test.mjs SITE_DIR
// Chromium: $FINBITE_CHROMIUM, else chromium (or chromium-browser) on the PATH.
//
// Portrait 390 x 844 at pixel ratio 3: the consent card, Accept, the menu, Play, a drag on the
// joystick moves the fish, the frame rate while playing, screenshots that show something (the
// consent card, the menu and play, saved in the temporary folder),
// a hidden page runs no frames, a reload keeps the consent and the coins, and with the network
// gone a second visit still starts from the offline copy. Then a landscape run on a fresh
// profile. Prints the page's size and the time to its first frame. Touches only through the
// browser's touch events; reads the game through window.finbite.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const kMaxGzippedBytes = 2.5 * 1024 * 1024;
const site = path.resolve(process.argv[2] || 'build/web/site');

function fail(message) {
  throw new Error(message);
}

function findChromium() {
  if (process.env.FINBITE_CHROMIUM) return process.env.FINBITE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  fail('no chromium found: install the Debian package chromium, or set FINBITE_CHROMIUM');
}

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The site, from 127.0.0.1 only, on a free port.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(dir, name || 'index.html');
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function gzippedSize(dir) {
  let total = 0;
  for (const f of fs.readdirSync(dir)) total += zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 }).length;
  return total;
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'finbite-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true,
    args, ignoreDefaultArgs: ['--headless=new'], protocolTimeout: 120000 });
  return { browser, profile };
}

async function close({ browser, profile }) {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

async function until(page, what, fn, arg, timeout = 30000) {
  try {
    return await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
  } catch {
    const dump = await page.evaluate(() => window.finbite && window.finbite.dump()).catch(() => null);
    fail(`timed out waiting for ${what}; the game: ${JSON.stringify(dump)}`);
  }
}

const dump = (page) => page.evaluate(() => window.finbite.dump());

async function tapButton(page, caption) {
  const handle = await until(page, `a visible "${caption}" button`,
    (c) => window.finbite && window.finbite.buttonRect(c), caption);
  const r = await handle.jsonValue();
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
}

async function open(browser, url, viewport) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.emulate({ viewport: { ...viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36' });
  await page.goto(url, { waitUntil: 'load' });
  await until(page, 'the first frame', () => window.finbite && window.finbite.firstFrameMs !== null);
  page.finbiteErrors = errors;
  return page;
}

// The canvas fills the viewport at the device pixel ratio.
async function checkCanvas(page, viewport) {
  const c = await page.evaluate(() => {
    const e = document.getElementById('canvas');
    const b = e.getBoundingClientRect();
    return { w: e.width, h: e.height, cw: b.width, ch: b.height };
  });
  if (c.cw !== viewport.width || c.ch !== viewport.height || c.w !== viewport.width * 3 || c.h !== viewport.height * 3)
    fail(`the canvas does not fill the ${viewport.width} x ${viewport.height} screen at ratio 3: ${JSON.stringify(c)}`);
}

async function rectOf(page, what, fn, arg) {
  return (await until(page, what, fn, arg)).jsonValue();
}

// A drag on the joystick towards the top right moves the fish that way; meanwhile a second
// finger presses Pause (the first keeps the joystick), and Resume lets the game go on.
async function steer(page) {
  const r = await rectOf(page, 'the joystick', () => window.finbite.joystickRect());
  const before = (await dump(page)).player;
  const cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  const first = await page.touchscreen.touchStart(cx, cy);
  for (let i = 1; i <= 5; ++i) await first.move(cx + i * r.width * 0.08, cy - i * r.height * 0.08);
  await until(page, 'the fish to swim up and right',
    (b) => { const p = window.finbite.dump().player; return p.x > b.x + 0.3 && p.y > b.y + 0.3; }, before, 15000);

  const p = await rectOf(page, 'the Pause button', () => window.finbite.buttonRect('Pause'));
  const second = await page.touchscreen.touchStart(p.x + p.width / 2, p.y + p.height / 2);
  await second.end();
  await until(page, 'a second finger to pause the game', () => window.finbite.dump().paused === true);
  await first.end();
  await tapButton(page, 'Resume');
  await until(page, 'the game to resume', () => window.finbite.dump().paused === false);
}

// Frames per second over a few seconds of play, counted by the page's animation frames.
async function frameRate(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const start = window.finbite.dump().frame;
    const t0 = performance.now();
    setTimeout(() => resolve((window.finbite.dump().frame - start) * 1000 / (performance.now() - t0)), 3000);
  }));
}

async function checkScreenshot(page, file) {
  const png = await page.screenshot({ path: file });
  // Decoding a PNG needs no library for this: the page draws it back and counts colours.
  const distinct = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length && seen.size < 64; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, Buffer.from(png).toString('base64'));
  if (distinct < 16) fail(`the screenshot is blank or nearly uniform (${distinct} colours)`);
}

// Hidden: no frames and no game time; visible again: the game goes on, or shows its pause
// card as it does when a desktop window comes back from being minimised.
async function checkHiddenPause(page) {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await new Promise((r) => setTimeout(r, 300));
  const a = await dump(page);
  await new Promise((r) => setTimeout(r, 1000));
  const b = await dump(page);
  if (b.frame !== a.frame || b.player.x !== a.player.x) fail(`frames ran while the page was hidden: ${a.frame} -> ${b.frame}`);
  await setHidden(false);
  await until(page, 'frames to resume, or the pause card', (f) => {
    const d = window.finbite.dump();
    return d.frame > f + 5 || d.paused === true;
  }, b.frame);
  if ((await dump(page)).paused) await tapButton(page, 'Resume');
}

async function portrait(url, viewport) {
  const session = await launch();
  try {
    const navigated = Date.now();
    let page = await open(session.browser, url, viewport);
    const firstFrameMs = await page.evaluate(() => window.finbite.firstFrameMs);
    console.log(`browser test: first frame ${firstFrameMs.toFixed(0)} ms after navigation (${Date.now() - navigated} ms with the browser's start)`);
    await checkCanvas(page, viewport);

    await until(page, 'the consent card', () => window.finbite.dump().consent_popup === true);
    await checkScreenshot(page, path.join(os.tmpdir(), 'finbite-browser-consent.png'));
    await tapButton(page, 'Accept');
    await until(page, 'the menu', () => { const d = window.finbite.dump(); return d.scene === 'Gameplay' && d.panels && d.panels.includes(0); });
    await checkScreenshot(page, path.join(os.tmpdir(), 'finbite-browser-menu.png'));
    const menu = await dump(page);
    if (menu.store.isConsentYes !== 1) fail('the consent answer was not stored');
    await page.evaluate(() => window.finbite.saved());

    await tapButton(page, 'Play');
    await until(page, 'play', () => window.finbite.dump().panels.includes(1));
    await steer(page);
    const fps = await frameRate(page);
    console.log(`browser test: ${fps.toFixed(1)} frames per second in play (portrait ${viewport.width} x ${viewport.height} at ratio 3)`);
    await checkScreenshot(page, path.join(os.tmpdir(), 'finbite-browser-portrait.png'));
    await checkHiddenPause(page);

    // A reload comes back to the menu, without the consent card, with the same coins.
    await page.reload({ waitUntil: 'load' });
    await until(page, 'the menu after the reload', () => { const d = window.finbite && window.finbite.firstFrameMs !== null && window.finbite.dump(); return d && d.scene === 'Gameplay' && d.panels && d.panels.includes(0); });
    const again = await dump(page);
    if (again.consent_popup === true) fail('the consent card came back after a reload');
    if (again.coins !== menu.coins) fail(`the coins changed over a reload: ${menu.coins} -> ${again.coins}`);
    if (page.finbiteErrors.length) fail(`the page reported errors: ${page.finbiteErrors.join('; ')}`);
    await page.close();

    // No network at all: the offline copy starts the game.
    await server.close();
    server.closeAllConnections?.();
    page = await session.browser.newPage();
    await page.setOfflineMode(true);
    await page.emulate({ viewport: { ...viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    await page.goto(url, { waitUntil: 'load' });
    await until(page, 'the menu with no network', () => { const d = window.finbite && window.finbite.firstFrameMs !== null && window.finbite.dump(); return d && d.panels && d.panels.includes(0); });
    await page.close();
  } finally {
    await close(session);
  }
}

async function landscape(url, viewport) {
  const session = await launch();
  try {
    const page = await open(session.browser, url, viewport);
    await checkCanvas(page, viewport);
    await until(page, 'the consent card', () => window.finbite.dump().consent_popup === true);
    await tapButton(page, 'Accept');
    await until(page, 'the menu', () => { const d = window.finbite.dump(); return d.scene === 'Gameplay' && d.panels && d.panels.includes(0); });
    await tapButton(page, 'Play');
    await until(page, 'play', () => window.finbite.dump().panels.includes(1));
    await steer(page);
    const fps = await frameRate(page);
    console.log(`browser test: ${fps.toFixed(1)} frames per second in play (landscape ${viewport.width} x ${viewport.height} at ratio 3)`);
    await checkScreenshot(page, path.join(os.tmpdir(), 'finbite-browser-landscape.png'));
    if (page.finbiteErrors.length) fail(`the page reported errors: ${page.finbiteErrors.join('; ')}`);
  } finally {
    await close(session);
  }
}

const bytes = gzippedSize(site);
console.log(`browser test: the page is ${(bytes / 1024 / 1024).toFixed(2)} MB gzipped`);
if (bytes > kMaxGzippedBytes) fail(`the page is larger than 2.5 MB gzipped (${bytes} bytes)`);

let server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
try {
  await portrait(url, { width: 390, height: 844 });
  server = await serve(site);
  await landscape(`http://127.0.0.1:${server.address().port}/`, { width: 844, height: 390 });
  console.log('browser test: passed');
} finally {
  server.close();
  server.closeAllConnections?.();
}
