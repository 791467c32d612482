// The frame rate a user of the page sees: the caption of the program in Chromium while the cube
// spins, against the native program's own path (cube-render --bench) on this machine, taken turn
// about in one run. First the mesh with a 256 x 256 texture, then the mesh only. Also: the share
// of a frame the worker spends presenting (converting to the canvas's byte order and posting),
// and the module's size.
//
//   CUBE_WEB=build/web CUBE_RENDER=build/release/cube-render CUBE_TEXTURES=build/release/textures \
//     node bench/web_frame_rate.mjs [ROUNDS]
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, serve, setting } from '../tests/web/support/harness.mjs';

const rounds = Number(process.argv[2] || 8);
const web = setting('CUBE_WEB');
const render = setting('CUBE_RENDER');
const texture = join(setting('CUBE_TEXTURES'), 'test-card-256x256.bmp');

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The native rate of the spin timer's path, its ticks back to back.
function nativeRate(options) {
  const out = execFileSync(render, [...options, '--bench', '2000'], {encoding: 'utf8'});
  return Number(/([\d.]+) frames\/s/.exec(out)[1]);
}

// The captions of one second, read every 0.1 s, and the worker's presenting over that second.
async function captionSecond(page) {
  const start = await page.evaluate(() => ({...self.cubePage}));
  const captions = [];
  for (let i = 0; i < 10; ++i) {
    await page.waitForTimeout(100);
    captions.push(Number((await page.title()).replace(',', '.').split(' ')[0]));
  }
  const end = await page.evaluate(() => ({...self.cubePage}));
  const frames = end.framesPresented - start.framesPresented;
  return {captions, presentMs: (end.presentMs - start.presentMs) / Math.max(1, frames), frames};
}

async function measure(page, nativeOptions, what) {
  const captions = [], natives = [], presents = [], delivered = [];
  for (let round = 0; round < rounds; ++round) {
    const second = await captionSecond(page);
    captions.push(...second.captions);
    presents.push(second.presentMs);
    delivered.push(second.frames);
    natives.push(nativeRate(nativeOptions));
  }
  const caption = median(captions), native = median(natives), present = median(presents);
  console.log(`${what}: caption ${caption.toFixed(1)} FPS, native ${native.toFixed(1)} frames/s, ` +
              `ratio ${(caption / native).toFixed(3)}; the page presents a frame in ` +
              `${present.toFixed(3)} ms, ${(100 * present * caption / 1000).toFixed(1)} % of the ` +
              `caption's frame time; ${median(delivered)} frames a second reach the canvas`);
}

const server = await serve(web);
const browser = await launch({deviceScaleFactor: 1});
try {
  const page = await browser.context.newPage();
  await page.goto(server.address);
  await page.waitForFunction(() => self.cubePage && self.cubePage.framesPresented >= 1);
  const chooser = page.waitForEvent('filechooser');
  await page.getByRole('button', {name: 'Open image'}).click();
  await (await chooser).setFiles(texture);
  await page.locator('#open-ok:enabled').click();
  await page.getByLabel('Textured').check();
  await page.getByLabel('Enable timer').check();
  await page.waitForTimeout(1000);
  await measure(page, ['--texture', texture, '--textured'], 'textured + mesh, 256 x 256');
  await page.getByLabel('Textured').uncheck();
  await page.waitForTimeout(500);
  await measure(page, [], 'mesh only');
} finally {
  await browser.close();
  server.stop();
}

for (const name of ['cube.wasm', 'cube.js', 'page.js', 'worker.js', 'index.html', 'page.css']) {
  const bytes = readFileSync(join(web, name));
  console.log(`${name}: ${statSync(join(web, name)).size} bytes, ${gzipSync(bytes, {level: 9}).length} gzipped`);
}
