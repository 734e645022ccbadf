// The web build played in headless chromium as a phone with a touch screen.
//     node tests/web/browser_test.mjs SITE_DIR
// Chromium: $FINBITE_CHROMIUM, else chromium (or chromium-browser) on the PATH.
//
// Portrait 390 x 844 at pixel ratio 3: the consent card, Accept, the menu, Play, a drag on the
// joystick moves the fish, the frame rate while playing, screenshots that show something (the
// consent card, the menu and play, saved in the temporary folder), a hidden page runs no
// frames, a reload keeps the consent and the coins, and with the network gone a second visit
// still starts from the offline copy. Then a landscape run on a fresh profile. Then a new
// build deployed over an installed one: the second visit offers it at the menu (not in a
// level, covering none of the game's buttons; screenshots at 390 x 844 and 1920 x 1080), and
// "Reload" starts it. Then the storage: two tabs (the second takes over, the coins of every level either played are kept),
// a browser killed after a level keeps its coins, and storage that is missing or fails (the
// game plays and says it is not saving). The menu's buttons are in the accessibility tree
// and Enter on "Play" starts the level. Prints
// the page's size, the time to its first frame, and the main thread's time per frame in
// play beside that of a page that only puts a full canvas of pixels each frame. Touches
// only through the browser's touch events; reads the game through window.finbite.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const kMaxGzippedBytes = 2.5 * 1024 * 1024;
const site = path.resolve(process.argv[2] || 'build/web/site');

class TestFailure extends Error {}
function fail(message) {
  throw new TestFailure(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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
  '.html': 'text/html', '.js': 'text/javascript', '.json': 'application/json', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The site, from 127.0.0.1 only, on a free port.
// The page that only puts a full canvas of pixels each frame, for comparison.
const kPutPage = `<!doctype html><html><head><meta charset="utf-8"><title>put</title>
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{width:100%;height:100%;display:block}</style></head>
<body><canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio); c.height = Math.round(innerHeight * devicePixelRatio);
const g = c.getContext('2d'); const img = g.createImageData(c.width, c.height);
const px = new Uint32Array(img.data.buffer); window.frames_drawn = 0;
(function f() { px.fill(0xff000000 | (window.frames_drawn * 2654435761 >>> 8)); g.putImageData(img, 0, 0);
  ++window.frames_drawn; requestAnimationFrame(f); })();
</script></body></html>`;

// server.deploy(other) serves another folder from then on, as a new build put in place would.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    if (name === 'put-only.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end(kPutPage);
      return;
    }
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
  server.deploy = (other) => { dir = other; };
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function gzippedSize(dir) {
  let total = 0;
  for (const f of fs.readdirSync(dir).filter((n) => !n.endsWith('.gz'))) total += zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 }).length;
  return total;
}

async function launch(profile = fs.mkdtempSync(path.join(os.tmpdir(), 'finbite-chromium-'))) {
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

const kPhone = 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36';

// A page of the game at `viewport` (a phone at ratio 3 with touch unless it says otherwise),
// once its first frame is drawn. `before` runs in the page before its own scripts.
async function open(browser, url, viewport, { before, firstFrame = true } = {}) {
  const page = await browser.newPage();
  if (before) await page.evaluateOnNewDocument(before);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  const phone = viewport.deviceScaleFactor === undefined;
  await page.emulate({ viewport: phone ? { ...viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true } : viewport,
    userAgent: phone ? kPhone : await browser.userAgent() });
  page.finbiteErrors = errors;
  await page.goto(url, { waitUntil: 'load' });
  if (firstFrame) await until(page, 'the first frame', () => window.finbite && window.finbite.firstFrameMs !== null);
  return page;
}

const atMenu = () => { const d = window.finbite && window.finbite.firstFrameMs !== null && window.finbite.dump(); return !!d && d.scene === 'Gameplay' && !!d.panels && d.panels.includes(0) && !d.panels.includes(1); };

// From the consent card (or the menu) to the menu.
async function toMenu(page) {
  await until(page, 'the consent card or the menu', () => { const d = window.finbite.dump(); return d && (d.consent_popup === true || (d.panels && d.panels.includes(0))); });
  if ((await dump(page)).consent_popup === true) await tapButton(page, 'Accept');
  await until(page, 'the menu', atMenu);
}

// The bot plays one level in the page (finbite.run); resolves to the dump after it.
async function playLevel(page) {
  // No interstitial: its card would hold the game (and the bot) until a player closes it.
  const r = await page.evaluate(() => window.finbite.run('ads interstitial off\nautoplay 300'));
  if (r.status !== 0 || !r.output.includes('autoplay: level complete')) fail(`the bot did not complete a level: ${JSON.stringify(r)}`);
  return dump(page);
}

// The canvas fills the viewport at the device pixel ratio, times the scale the frames are
// drawn at (the dynamic resolution: the page scales them up).
async function checkCanvas(page, viewport) {
  const c = await page.evaluate(() => {
    const e = document.getElementById('canvas');
    const b = e.getBoundingClientRect();
    return { w: e.width, h: e.height, cw: b.width, ch: b.height, scale: window.finbite.dump().render_scale };
  });
  const near = (got, want) => Math.abs(got - Math.round(want * c.scale)) <= 1;
  if (c.cw !== viewport.width || c.ch !== viewport.height || !near(c.w, viewport.width * 3) || !near(c.h, viewport.height * 3))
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
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

async function checkHiddenPause(page) {
  await setHidden(page, true);
  await new Promise((r) => setTimeout(r, 300));
  const a = await dump(page);
  await new Promise((r) => setTimeout(r, 1000));
  const b = await dump(page);
  if (b.frame !== a.frame || b.player.x !== a.player.x) fail(`frames ran while the page was hidden: ${a.frame} -> ${b.frame}`);
  await setHidden(page, false);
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
    if (menu.persistent !== true) fail('the dump says the store is not persistent');
    const bad = await page.evaluate(() => window.finbite.run('expect coins == 0\nfly away'));
    if (bad.status !== 2 || !bad.output.includes('line 2')) fail(`a bad script line gave ${JSON.stringify(bad)}`);
    const ran = await page.evaluate(() => window.finbite.run('frames 2\nexpect scene == "Gameplay"\ndump'));
    if (ran.status !== 0 || !ran.output.includes('DUMP {')) fail(`finbite.run gave ${JSON.stringify(ran)}`);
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

// A copy of the site as the next build would be: another version, and its program and page
// script changed (a comment at the end of finbite.js, a custom section at the end of the wasm).
function nextBuild(dir) {
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'finbite-next-'));
  for (const f of fs.readdirSync(dir).filter((n) => !n.endsWith('.gz'))) fs.copyFileSync(path.join(dir, f), path.join(next, f));
  const build = JSON.parse(fs.readFileSync(path.join(next, 'version.json'), 'utf8'));
  const version = `${build.version}-next`;
  const page = fs.readFileSync(path.join(next, 'page.js'), 'utf8');
  if (!page.includes(`'${build.version}'`)) fail(`page.js does not carry the build's version ${build.version}`);
  fs.writeFileSync(path.join(next, 'page.js'), page.replace(`'${build.version}'`, `'${version}'`));
  fs.writeFileSync(path.join(next, 'version.json'), JSON.stringify({ ...build, version }));
  fs.appendFileSync(path.join(next, 'finbite.js'), '\n// the next build\n');
  fs.appendFileSync(path.join(next, 'finbite.wasm'), Buffer.from([0, 6, 4, ...Buffer.from('next'), 1]));
  return { dir: next, from: build.version, version };
}

// A new build reaches the second visit after it is deployed: that visit starts the installed
// build at once, its menu offers "A new version is ready" (never during a level), and
// "Reload", reached with the keyboard, starts the new build; that one then starts offline.
async function updates(viewports) {
  const next = nextBuild(site);
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const session = await launch();
  try {
    const phone = { width: viewports[0].width, height: viewports[0].height };
    const first = await open(session.browser, url, phone);
    await toMenu(first);
    await until(first, 'the offline copy to be installed', () => navigator.serviceWorker.controller !== null);
    if ((await first.evaluate(() => window.finbite.version)) !== next.from) fail('the first visit does not run the build on the server');
    await first.close();

    server.deploy(next.dir);
    const page = await open(session.browser, url, phone);
    const started = await page.evaluate(() => window.finbite.version);
    if (started !== next.from) fail(`the second visit did not start the installed build at once (${started})`);
    await toMenu(page);
    const bar = () => !document.getElementById('update').hidden;
    await until(page, 'the menu to offer the new version', bar, undefined, 120000);
    const text = await page.evaluate(() => Array.from(document.querySelectorAll('#update > *')).map((e) => e.textContent));
    if (text.join('|') !== 'A new version is ready|Reload') fail(`the offer reads ${JSON.stringify(text)}`);
    // Screenshots of the offer over the menu, once the game has drawn a few frames at that size.
    // Between a phone and a desktop the driver reloads the page: a later visit, offered the
    // waiting build again.
    for (const viewport of viewports) {
      await page.setViewport(viewport);
      const at = await until(page, 'the canvas at the new size', () => {
        const c = document.getElementById('canvas');
        // Drawn at the dynamic resolution's scale of the window's pixels.
        const d = window.finbite && window.finbite.firstFrameMs !== null && window.finbite.dump();
        return !!d && Math.abs(c.width - Math.round(innerWidth * devicePixelRatio * d.render_scale)) <= 1 && d.frame;
      }).then((h) => h.jsonValue());
      await until(page, 'frames at the new size, the offer in place', (f) => window.finbite.dump().frame > f + 3 && !document.getElementById('update').hidden, at);
      await page.screenshot({ path: path.join(os.tmpdir(), `finbite-browser-update-${viewport.width}x${viewport.height}.png`) });
      const covered = await page.evaluate(() => {
        const bar = document.getElementById('update').getBoundingClientRect();
        return Array.from(document.querySelectorAll('#twin button')).filter((e) => {
          const r = e.getBoundingClientRect();
          return r.left < bar.right && r.right > bar.left && r.top < bar.bottom && r.bottom > bar.top;
        }).map((e) => e.textContent);
      });
      if (covered.length) fail(`at ${viewport.width} x ${viewport.height} the offer covers the game's ${JSON.stringify(covered)}`);
    }

    // In a level the offer is gone; back at the menu it is there again.
    await page.setViewport(viewports[0]);
    await tapButton(page, 'Play');
    await until(page, 'the level, its buttons in the page', () => Array.from(document.querySelectorAll('#twin button')).some((b) => b.textContent === 'Pause'));
    if (await page.evaluate(bar)) fail('the new version is offered in the middle of a level');
    await tapButton(page, 'Pause');
    await tapButton(page, 'Home');
    await until(page, 'the menu again', atMenu);
    await until(page, 'the offer back at the menu', bar);

    // "Reload" is a button of the page: in the accessibility tree, and Tab and Enter take it.
    const tree = await page.accessibility.snapshot({ interestingOnly: true });
    const buttons = [];
    (function walk(n) { if (!n) return; if (n.role === 'button') buttons.push(n.name); (n.children || []).forEach(walk); })(tree);
    if (!buttons.includes('Reload')) fail(`"Reload" is not in the accessibility tree: ${JSON.stringify(buttons)}`);
    let focused = '';
    for (let i = 0; i < buttons.length + 2 && focused !== 'reload'; ++i) {
      await page.keyboard.press('Tab');
      focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    }
    if (focused !== 'reload') fail(`Tab never reached "Reload" (buttons: ${JSON.stringify(buttons)})`);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: 60000 }), page.keyboard.press('Enter')]);
    await until(page, 'the new build to start', (v) => window.finbite && window.finbite.version === v && window.finbite.firstFrameMs !== null, next.version);
    await until(page, 'the menu of the new build', atMenu);
    if (page.finbiteErrors.length) fail(`the page reported errors: ${page.finbiteErrors.join('; ')}`);
    await page.close();

    server.close();
    server.closeAllConnections?.();
    const offline = await session.browser.newPage();
    await offline.setOfflineMode(true);
    await offline.emulate({ viewport: viewports[0], userAgent: kPhone });
    await offline.goto(url, { waitUntil: 'load' });
    await until(offline, 'the new build with no network', (v) => window.finbite && window.finbite.version === v && window.finbite.firstFrameMs !== null, next.version);
    console.log(`browser test: updates: the second visit offered the new build at the menu, not in a level; Reload started it (${next.version}), and it starts offline`);
  } finally {
    await close(session);
    server.close();
    server.closeAllConnections?.();
    fs.rmSync(next.dir, { recursive: true, force: true });
  }
}

// Two tabs of one player: the second shows the card, takes over with "Play here", and the
// first stops (no frames) and shows the card. Each plays a level; the coins of both stay.
async function twoTabs(url) {
  const session = await launch();
  try {
    const viewport = { width: 390, height: 844 };
    const first = await open(session.browser, url, viewport);
    await toMenu(first);
    const one = await playLevel(first);
    if (one.store.Coins !== 250 || !one.persistent) fail(`the first tab's level paid ${one.store.Coins} coins (persistent: ${one.persistent})`);
    await first.evaluate(() => window.finbite.saved());

    const second = await open(session.browser, url, viewport, { firstFrame: false });
    await until(second, 'the card of a game open in another tab', () => !document.getElementById('tab-card').hidden
      && document.getElementById('tab-card').textContent.includes('Finbite is open in another tab'));
    if (await second.evaluate(() => window.finbite.firstFrameMs !== null)) fail('the second tab started the game while the first one played');
    await second.click('#play-here');
    await until(second, 'the second tab to start', () => window.finbite.firstFrameMs !== null);
    await until(first, 'the first tab to show the card', () => !document.getElementById('tab-card').hidden);
    const stoppedAt = (await dump(first)).frame;
    await toMenu(second);
    const two = await playLevel(second);
    if (two.store.Coins !== 500) fail(`after a level in each tab the second one holds ${two.store.Coins} coins, not 500`);
    await second.evaluate(() => window.finbite.saved());

    // A tab in the background draws nothing anyway: in front, the first one still runs no
    // frames. Its "Play here" takes over again and reads what the second one saved.
    await first.bringToFront();
    await sleep(1000);
    if ((await dump(first)).frame !== stoppedAt) fail('the first tab ran frames after the second one took over');
    await first.click('#play-here');
    await until(first, 'the first tab to start again', () => window.finbite && window.finbite.firstFrameMs !== null);
    await until(second, 'the second tab to show the card', () => !document.getElementById('tab-card').hidden);
    await until(first, 'the menu', atMenu);
    const back = await dump(first);
    if (back.store.Coins !== 500) fail(`the tab that took over again holds ${back.store.Coins} coins, not 500`);
    for (const p of [first, second]) if (p.finbiteErrors.length) fail(`a tab reported errors: ${p.finbiteErrors.join('; ')}`);
    console.log('browser test: two tabs: the second took over, the first stopped, 500 coins kept');
  } finally {
    await close(session);
  }
}

// The browser killed (SIGKILL, nothing of the page's own runs) while the level-complete panel
// shows: the level's coins are there at the next start. Prints how long the write took.
async function killedAfterALevel(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'finbite-chromium-'));
  let session = await launch(profile);
  try {
    const viewport = { width: 390, height: 844 };
    const page = await open(session.browser, url, viewport);
    await toMenu(page);
    await page.evaluate(() => window.finbite.saved());
    const d = await playLevel(page);
    if (!d.panels.includes(2)) fail(`the level-complete panel is not up after the level: ${JSON.stringify(d.panels)}`);
    await page.evaluate(() => window.finbite.saved());
    // The bot plays inside one call, which holds the page's thread past the commit; the time a
    // commit takes to reach the storage is taken from commits made between frames.
    // The page hears of a finished write between two of its tasks, so in play the figure
    // includes the rest of the frame under way; with the frames stopped (the page hidden) it
    // is the write itself. The game commits its writes at the end of a pass of its frame loop:
    // each probe runs one, or saved() would answer for an older write.
    const probe = () => page.evaluate(async () => {
      const times = [];
      for (let i = 0; i < 9; ++i) {
        await window.finbite.run(`key SaveProbe ${i}\nframes 1`);
        await window.finbite.saved();
        times.push(window.finbite.lastSaveMs());
      }
      return times.sort((a, b) => a - b);
    });
    const inPlay = await probe();
    await setHidden(page, true);
    const stopped = await probe();
    await setHidden(page, false);
    const figure = (ms) => `${ms[4].toFixed(1)} ms (median of 9; ${ms[0].toFixed(1)} to ${ms[8].toFixed(1)})`;
    console.log(`browser test: a commit is in the browser's storage, as the page hears of it, ${figure(inPlay)} after it is made in play, ${figure(stopped)} with the frames stopped`);
    session.browser.process().kill('SIGKILL');
    await new Promise((r) => session.browser.process().once('exit', r));
    session = await launch(profile);
    const again = await open(session.browser, url, viewport);
    await until(again, 'the menu after the kill', atMenu);
    const after = await dump(again);
    if (after.store.Coins !== 250) fail(`after the kill the store holds ${after.store.Coins} coins, not 250`);
    console.log('browser test: a browser killed after a level kept its coins');
  } finally {
    await close(session);
  }
}

// Storage that is missing or fails: the game starts and plays, says once that progress is not
// kept, the dump says "persistent": false, and saved() settles.
const kStorageFailures = [
  { name: 'no IndexedDB', before: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); } },
  { name: 'open throws', before: () => { IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); }; } },
  { name: 'open fails', before: () => {
    IDBFactory.prototype.open = function () {
      const request = {};
      setTimeout(() => { request.error = new DOMException('Internal error opening backing store', 'UnknownError'); request.onerror?.({ preventDefault() {} }); }, 0);
      return request;
    };
  } },
  { name: 'a write fails (quota)', after: () => {
    IDBObjectStore.prototype.put = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  } },
];

async function failingStorage(url) {
  const session = await launch();
  try {
    for (const c of kStorageFailures) {
      const context = await session.browser.createBrowserContext();
      try {
        const page = await open(context, url, { width: 390, height: 844 }, { before: c.before });
        if (c.after) await page.evaluate(c.after);
        await toMenu(page);
        await tapButton(page, 'Play');
        await until(page, `play (${c.name})`, () => window.finbite.dump().panels.includes(1));
        const d = await dump(page);
        if (d.persistent !== false) fail(`${c.name}: the dump says "persistent": ${d.persistent}`);
        const notice = await page.evaluate(() => document.getElementById('notice').textContent);
        if (!notice.includes('Progress will not be kept in this browser')) fail(`${c.name}: the page did not say it is not saving (${JSON.stringify(notice)})`);
        const settled = await page.evaluate(() => window.finbite.saved().then(() => 'resolved', (e) => `rejected: ${e.message}`));
        const warnings = page.finbiteErrors.filter((e) => !e.includes('QuotaExceededError'));
        if (warnings.length) fail(`${c.name}: the page reported errors: ${warnings.join('; ')}`);
        console.log(`browser test: storage ${c.name}: plays, says so, saved() ${settled.split(':')[0]}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await close(session);
  }
}

// The menu's buttons are in the accessibility tree; Tab reaches "Play" and Enter starts the
// level; the panel that opens is announced.
async function accessibility(url) {
  const session = await launch();
  try {
    const page = await open(session.browser, url, { width: 390, height: 844 });
    await toMenu(page);
    const names = await until(page, 'the menu buttons in the page', () => {
      const b = Array.from(document.querySelectorAll('#twin button')).map((e) => e.textContent);
      return b.includes('Play') && b;
    }).then((h) => h.jsonValue());
    const tree = await page.accessibility.snapshot({ interestingOnly: true });
    const buttons = [];
    (function walk(n) { if (!n) return; if (n.role === 'button') buttons.push(n.name); (n.children || []).forEach(walk); })(tree);
    if (!buttons.includes('Play')) fail(`"Play" is not in the accessibility tree: ${JSON.stringify(buttons)}`);
    let focused = '';
    for (let i = 0; i < names.length + 2 && focused !== 'Play'; ++i) {
      await page.keyboard.press('Tab');
      focused = await page.evaluate(() => document.activeElement && document.activeElement.textContent);
    }
    if (focused !== 'Play') fail(`Tab never reached "Play" (buttons: ${JSON.stringify(names)})`);
    await page.keyboard.press('Enter');
    await until(page, 'Enter on "Play" to start the level', () => window.finbite.dump().panels.includes(1));
    await tapButton(page, 'Pause');
    await until(page, 'the pause to be announced', () => document.getElementById('announce').textContent === 'Paused');
    console.log(`browser test: accessibility: ${buttons.length} buttons in the tree at the menu, Enter on "Play" played`);
  } finally {
    await close(session);
  }
}

// Main-thread time per frame (the page's tasks over the frames drawn) and frames per second,
// in play, drawn in software; beside it a page that only puts a full canvas each frame.
async function mainThreadPerFrame(page, frames) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const f0 = await page.evaluate(frames);
  const t0 = await metric();
  const w0 = Date.now();
  await sleep(3000);
  const f1 = await page.evaluate(frames);
  const t1 = await metric();
  const n = Math.max(1, f1 - f0);
  return { ms: ((t1 - t0) * 1000) / n, fps: (n * 1000) / (Date.now() - w0) };
}

async function frameFigures(url, base) {
  const session = await launch();
  try {
    for (const viewport of [{ width: 390, height: 844 }, { width: 1920, height: 1080, deviceScaleFactor: 1, hasTouch: true }]) {
      const page = await open(session.browser, url + '?render=software', viewport);
      await toMenu(page);
      await tapButton(page, 'Play');
      await until(page, 'play', () => window.finbite.dump().panels.includes(1));
      const game = await mainThreadPerFrame(page, () => window.finbite.dump().frame);
      const scale = (await dump(page)).render_scale;
      // Drawn smaller while frames take too long, never below the device's CSS pixels.
      const lowest = 1 / (viewport.deviceScaleFactor || 3);
      if (!(scale >= lowest - 1e-6 && scale <= 1)) fail(`${viewport.width} x ${viewport.height}: render scale ${scale}, outside ${lowest} to 1`);
      await page.close();
      const put = await open(session.browser, base + 'put-only.html', viewport, { firstFrame: false });
      await until(put, 'the canvas page', () => window.frames_drawn > 2);
      const only = await mainThreadPerFrame(put, () => window.frames_drawn);
      await put.close();
      const what = `${viewport.width} x ${viewport.height} at ratio ${viewport.deviceScaleFactor || 3}`;
      console.log(`browser test: ${what}, software: ${game.ms.toFixed(1)} ms of the main thread a frame, ${game.fps.toFixed(1)} frames per second${scale !== undefined ? `, render scale ${scale}` : ''}; putting a full canvas only: ${only.ms.toFixed(1)} ms, ${only.fps.toFixed(1)} frames per second`);
    }
  } finally {
    await close(session);
  }
}

async function main() {
  const bytes = gzippedSize(site);
  console.log(`browser test: the page is ${(bytes / 1024 / 1024).toFixed(2)} MB gzipped`);
  if (bytes > kMaxGzippedBytes) fail(`the page is larger than 2.5 MB gzipped (${bytes} bytes)`);
  findChromium();

  server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    await portrait(url, { width: 390, height: 844 });
    server = await serve(site);
    const again = `http://127.0.0.1:${server.address().port}/`;
    await landscape(again, { width: 844, height: 390 });
    await updates([{ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      { width: 1920, height: 1080, deviceScaleFactor: 1, hasTouch: true }]);
    await twoTabs(again);
    await killedAfterALevel(again);
    await failingStorage(again);
    await accessibility(again);
    await frameFigures(again, again);
    console.log('browser test: passed');
  } finally {
    server.close();
    server.closeAllConnections?.();
  }
}

let server;
try {
  await main();
} catch (e) {
  // A failed check is one plain line; anything else keeps its stack for whoever fixes it.
  console.error(`browser test: ${e instanceof TestFailure ? e.message : e.stack || e}`);
  process.exit(1);
}
