// The frame rate a user of the page sees: the caption of the program in Chromium while the cube
// spins, against the native program's own path (cube-render --bench) on this machine, taken turn
// about in one run. First the mesh with a 256 x 256 texture, then the mesh only. Also: the share
// of a frame the page spends presenting (reading it from the shared memory, converting it to the
// canvas's byte order, putting it), and the modules' sizes.
//
// With CUBE_WEB_BEFORE, another build of the page (the one before a change, say) spins in a page
// of its own, turn about with this one (each first in every other round), each alone while it
// is timed. With CUBE_SPIN_FRAMES (the
// native build's bench/spin_frames), the native frame is also timed as the caption times it: one
// frame after each of the spin timer's 40 ms pauses, not back to back.
//
//   CUBE_WEB=build/web CUBE_RENDER=build/release/cube-render CUBE_TEXTURES=build/release/textures \
//     [CUBE_WEB_BEFORE=...] [CUBE_SPIN_FRAMES=build/release/bench/spin_frames] \
//     node bench/web_frame_rate.mjs [ROUNDS]
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, serve, setting } from '../tests/web/support/harness.mjs';

const rounds = Number(process.argv[2] || 8);
const render = setting('CUBE_RENDER');
const texture = join(setting('CUBE_TEXTURES'), 'test-card-256x256.bmp');
const spinFrames = process.env.CUBE_SPIN_FRAMES;
const builds = [{name: 'this build', web: setting('CUBE_WEB')}];
if (process.env.CUBE_WEB_BEFORE) builds.push({name: 'the build before', web: process.env.CUBE_WEB_BEFORE});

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

// The native rate of a frame drawn after a pause of the timer's 40 ms, the median of 50.
function nativeAfterPause(textured) {
  const out = execFileSync(spinFrames, [...(textured ? ['--textured'] : []), '--pause', '40', '50'],
                           {encoding: 'utf8'});
  return Number(/([\d.]+) frames\/s/.exec(out)[1]);
}

// The captions of one second, read every 0.1 s, and the page's presenting over that second.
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

// Each build spins alone for its second, the others' timers off.
async function spinSecond(build) {
  await build.page.getByLabel('Enable timer').check();
  await build.page.waitForTimeout(500);
  const second = await captionSecond(build.page);
  await build.page.getByLabel('Enable timer').uncheck();
  return second;
}

async function measure(nativeOptions, textured, what) {
  const natives = [], paused = [];
  const figures = builds.map(() => ({captions: [], presents: [], delivered: []}));
  for (let round = 0; round < rounds; ++round) {
    // Each build first in every other round.
    const order = [...builds.keys()];
    if (round % 2 === 1) order.reverse();
    for (const i of order) {
      const second = await spinSecond(builds[i]);
      figures[i].captions.push(...second.captions);
      figures[i].presents.push(second.presentMs);
      figures[i].delivered.push(second.frames);
    }
    natives.push(nativeRate(nativeOptions));
    if (spinFrames) paused.push(nativeAfterPause(textured));
  }
  const native = median(natives);
  console.log(`${what}: native ${native.toFixed(1)} frames/s back to back` +
              (spinFrames ? `, ${median(paused).toFixed(1)} frames/s after each 40 ms pause` : ''));
  const captions = [];
  for (const [i, build] of builds.entries()) {
    const caption = median(figures[i].captions), present = median(figures[i].presents);
    captions.push(caption);
    console.log(`  ${build.name}: caption ${caption.toFixed(1)} FPS, ratio ` +
                `${(caption / native).toFixed(3)}` +
                (spinFrames ? ` (${(caption / median(paused)).toFixed(3)} of the paused native frame)` : '') +
                `; the page presents a frame in ${present.toFixed(3)} ms; ` +
                `${median(figures[i].delivered)} frames a second reach the canvas`);
  }
  if (captions.length === 2)
    console.log(`  this build / the build before: ${(captions[0] / captions[1]).toFixed(3)}`);
}

const servers = [];
const browser = await launch({deviceScaleFactor: 1});
try {
  for (const build of builds) {
    const server = await serve(build.web);
    servers.push(server);
    build.page = await browser.context.newPage();
    await build.page.goto(server.address);
    await build.page.waitForFunction(() => self.cubePage && self.cubePage.framesPresented >= 1);
    const chooser = build.page.waitForEvent('filechooser');
    await build.page.getByRole('button', {name: 'Open image'}).click();
    await (await chooser).setFiles(texture);
    await build.page.locator('#open-ok:enabled').click();
    await build.page.waitForFunction(() => !document.getElementById('open-dialog').open);
    await build.page.getByLabel('Textured').check();
  }
  await measure(['--texture', texture, '--textured'], true, 'textured + mesh, 256 x 256');
  for (const build of builds) await build.page.getByLabel('Textured').uncheck();
  await measure([], false, 'mesh only');
} finally {
  await browser.close();
  for (const server of servers) server.stop();
}

const web = builds[0].web;
for (const name of ['cube.wasm', 'cube.js', 'preview.wasm', 'preview.js', 'page.js', 'worker.js',
                    'preview-worker.js', 'index.html', 'page.css']) {
  if (!existsSync(join(web, name))) continue;
  const bytes = readFileSync(join(web, name));
  console.log(`${name}: ${statSync(join(web, name)).size} bytes, ${gzipSync(bytes, {level: 9}).length} gzipped`);
}
