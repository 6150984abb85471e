// The browser build played in Debian's chromium, headless with software
// WebGL, served from 127.0.0.1: the title draws, the shipped route played
// through index.html?input= in two tabs at once ends with the record the
// route claims in each, neither tab's save loses the other's record, and a
// reload finds both again in the browser's storage.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const root = path.resolve(process.env.ZANKU_WEB_ROOT);
const routeFile = process.env.ZANKU_ROUTE;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// --time: only play the route in one page and print what a frame took;
// --frames=N stops it after N frames.
const timeOnly = process.argv.includes('--time');
const framesArg = process.argv.find((a) => a.startsWith('--frames='));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.txt': 'text/plain' };

// build-web/ as a static site, plus the route at /route.txt.
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = url.pathname === '/route.txt' ? routeFile
      : path.join(root, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (file !== routeFile && !file.startsWith(root + path.sep)) file = '';
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

const failures = [];
let passed = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) passed++;
  else failures.push(what);
}

// A page whose console lines are kept (the game's debug log arrives there).
// Each in a window of its own: a tab behind another is hidden, and a hidden
// page hardly runs.
let windows = 0;
async function openPage(browser, log) {
  const blank = `about:blank#window${++windows}`;
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Target.createTarget', { url: blank, newWindow: true });
  const page = await (await browser.waitForTarget((t) => t.url() === blank)).page();
  await page.setViewport({ width: 800, height: 600 });
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return page;
}

async function until(condition, ms, what, look = async () => {}) {
  for (const end = Date.now() + ms; (await look(), !condition()); await new Promise((r) => setTimeout(r, 500)))
    if (Date.now() > end) throw new Error(what);
}

async function start(page, url) {
  await page.goto(url);
  await page.waitForFunction('window.zankuReady === true', { timeout: 120000, polling: 250 });
  await page.click('#cover');
}

// Share of the screenshot's pixels that are not black, and how many colours it has.
async function screenshotFigures(page, file) {
  const png = await page.screenshot({ path: file });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < px.length; i += 4) {
      if (px[i] + px[i + 1] + px[i + 2] > 30) lit++;
      if (colours.size < 1000) colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    }
    return { lit: lit / (px.length / 4), colours: colours.size };
  }, Buffer.from(png).toString('base64'));
}

// A replay keeps its records only in the file --scores names.
const routeScores = '/Files/241/route-scores.dat';
const readScores = (page) =>
  page.evaluate((file) => new TextDecoder().decode(Module.FS.readFile(file)), routeScores);

const route = fs.readFileSync(routeFile, 'utf8');
const claimed = Number((route.match(/(\d+) of \d+ coins/) || [])[1]);
const lastFrame = Math.max(...route.split('\n').map((l) => parseInt(l, 10)).filter((n) => !isNaN(n)));

// Plays the shipped route in a page as fast as frames can be drawn; the
// run's frames and time once it has ended.
async function playRoute(page, scoresFile, frames = lastFrame + 300) {
  await start(page, `${base}/index.html?input=/route.txt&scores=${scoresFile}&fast&frames=${frames}`);
  // Polled from here: one long wait inside the page would outlast the protocol's timeout.
  let ended;
  await until(() => ended, 1500000, 'the route did not end', async () => {
    ended = await page.evaluate(() => window.zankuEnded);
  });
  return ended;
}
const perFrame = (run) => `${run.frames} frames, ${(run.ms / run.frames).toFixed(2)} ms a frame`;
const records = (text) => text.split('\n').filter((l) => l.trim() !== '');

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zanku-web-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--autoplay-policy=no-user-gesture-required'],
  // Two games drawing in software on a busy machine answer slowly.
  protocolTimeout: 900000,
});
const log = [];
try {
  if (timeOnly) {
    // The frame time alone: the route in one tab, nothing else running.
    const page = await openPage(browser, log);
    const frames = framesArg ? Number(framesArg.split('=')[1]) : undefined;
    console.log(`the route in one page: ${perFrame(await playRoute(page, routeScores, frames))}`);
  } else {
    // The title: the page starts on a click and the title screen draws.
    const title = await openPage(browser, log);
    await start(title, `${base}/index.html`);
    // Loading runs the engine test's frames first; the title's come after.
    await until(() => log.includes('Finished Loading'), 180000, 'the game did not finish loading');
    const loaded = await title.evaluate(() => window.zankuFrames);
    await title.waitForFunction(`window.zankuFrames > ${loaded + 150}`, { timeout: 180000 });
    const shot = await screenshotFigures(title, path.join(root, 'web-title.png'));
    check(shot.lit > 0.2 && shot.colours > 16,
      `the title draws (${(shot.lit * 100).toFixed(0)}% lit, ${shot.colours} colours; build-web/web-title.png)`);
    await title.close();

    // Two pages of the same site play the route at once into one score file.
    // Each read the file before the other saved, so a save that did not take
    // in the other tab's record first would lose it.
    const tabs = [await openPage(browser, log), await openPage(browser, log)];
    const runs = await Promise.all(tabs.map((tab) => playRoute(tab, routeScores)));
    runs.forEach((run, i) => console.log(`     tab ${i + 1}'s route: ${perFrame(run)}`));
    const seen = await Promise.all(tabs.map(readScores));
    seen.forEach((text, i) => {
      const own = records(text).map((l) => parseInt(l, 10));
      check(own.includes(claimed), `tab ${i + 1}'s route gives a record of its ${claimed} coins`);
    });

    // Each tab in turn now stores another file of its own. The tab that saved
    // its record first still holds the score file as it left it: storing
    // must neither put that stale copy back nor drop the other tab's file.
    const others = ['/Files/241/other-1.txt', '/Files/241/other-2.txt'];
    for (const [i, tab] of tabs.entries()) {
      await tab.evaluate(async (file) => {
        Module.FS.writeFile(file, 'kept\n');
        await Module.store.saved(file);
      }, others[i]);
    }

    // A reload reads the browser's storage afresh: both records, as the tab
    // that saved last wrote them, and both other files.
    await tabs[1].close();
    await tabs[0].goto(`${base}/index.html`);
    await tabs[0].waitForFunction('window.zankuReady === true', { timeout: 120000, polling: 250 });
    const stored = await readScores(tabs[0]);
    const routeRecords = records(stored).filter((l) => parseInt(l, 10) === claimed);
    check(routeRecords.length === 2, `both tabs' records are kept (${routeRecords.length} of 2)`);
    check(seen.includes(stored), 'a reload finds the scores as the last save wrote them');
    const kept = await tabs[0].evaluate((files) => files.filter((f) => {
      try { return Module.FS.readFile(f, { encoding: 'utf8' }) === 'kept\n'; } catch (e) { return false; }
    }), others);
    check(kept.length === 2, `each tab's other file is kept (${kept.length} of 2)`);
  }
} catch (e) {
  check(false, `the browser run: ${e.message}`);
} finally {
  fs.writeFileSync(path.join(root, 'web-test.log'), log.join('\n') + '\n');
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (!timeOnly) console.log(`web test: ${passed} passed, ${failures.length} failed`);
if (failures.length) {
  console.log("the page's console is in build-web/web-test.log");
  process.exit(1);
}
