// The program in a web page, end to end in Chromium: what the canvas shows and what the screen
// shows, against this machine's cube-render, as a user drives the page.
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Picture, differences, readPng } from './support/images.mjs';
import { expectedFrame, launch, serve, setting } from './support/harness.mjs';

// The window's client area shows the frame's first 394 of its 400 columns. The clear leaves a
// ring of the pen's colour round the frame, which a surface keeps from the frame it held before
// (black on its first): cube-render draws each frame on a fresh surface, so after the first frame
// it is the inside of the ring that is compared, and the ring is checked to be of one colour.
const SHOWN_WIDTH = 394, HEIGHT = 400;
const WHOLE = {x: 0, y: 0, width: SHOWN_WIDTH, height: HEIGHT};
const INSIDE_RING = {x: 1, y: 1, width: SHOWN_WIDTH - 1, height: HEIGHT - 2};
const RING_COLOURS = [0x000000, 0x00c0c0];

const texture = join(setting('CUBE_TEXTURES'), 'test-card-256x256.bmp');
let server;
let scratch;
before(async () => {
  server = await serve(setting('CUBE_WEB'));
  scratch = mkdtempSync(join(tmpdir(), 'cube-web-'));
});
after(() => {
  server?.stop();
  if (scratch) rmSync(scratch, {recursive: true, force: true});
});

// The page open and its first frame presented.
async function openPage(browser) {
  const page = await browser.context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  await page.goto(server.address);
  await page.waitForFunction(() => self.cubePage && self.cubePage.framesPresented >= 1);
  return {page, problems};
}

// Waits until the page has presented more frames than Before.
async function framesAfter(page, before) {
  await page.waitForFunction((n) => self.cubePage.framesPresented > n, before);
}
const presented = (page) => page.evaluate(() => self.cubePage.framesPresented);

// Waits until the program has taken everything reported and the frames have stopped coming (the
// timer being off): what the page shows is then all there will be.
async function settle(page) {
  await page.waitForFunction(() => self.cubePage.inputTaken());
  for (let last = -1, now = await presented(page); now !== last; now = await presented(page)) {
    last = now;
    await page.waitForTimeout(100);
  }
}

// Keys pressed on the focused slider: every press renders twice, for the step and when the key
// is let go.
async function pressKeys(page, ...keys) {
  await settle(page);
  const before = await presented(page);
  for (const key of keys) await page.keyboard.press(key);
  await page.waitForFunction((n) => self.cubePage.framesPresented >= n, before + 2 * keys.length);
}

// The frame area as the canvas holds it.
async function canvasFrame(page) {
  const words = await page.evaluate(([width, height]) => {
    const canvas = document.querySelector('canvas.frame');
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const out = [];
    for (let i = 0; i < data.length; i += 4) out.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return out;
  }, [SHOWN_WIDTH, HEIGHT]);
  return new Picture(SHOWN_WIDTH, HEIGHT, Uint32Array.from(words));
}

function assertRegion(shown, left, top, scale, expected, region, what) {
  const found = differences(shown, left, top, scale, expected, region);
  assert.equal(found.count, 0, `${what}: ${found.count} pixels differ, ${found.first.join('; ')}`);
}

// The ring's visible pixels (the top and bottom rows, the left column), one of its colours.
function assertRing(shown, left, top, scale, what) {
  const colour = shown.at(left, top);
  assert.ok(RING_COLOURS.includes(colour), `${what}: a ring of ${colour.toString(16)}`);
  const ring = new Picture(SHOWN_WIDTH, HEIGHT, new Uint32Array(SHOWN_WIDTH * HEIGHT).fill(colour));
  for (const region of [{x: 0, y: 0, width: SHOWN_WIDTH, height: 1},
                        {x: 0, y: HEIGHT - 1, width: SHOWN_WIDTH, height: 1},
                        {x: 0, y: 0, width: 1, height: HEIGHT}])
    assertRegion(shown, left, top, scale, ring, region, `${what}, its ring`);
}

// The whole frame as the first one on its surface, or its inside and a ring of one colour.
function assertFrame(shown, left, top, scale, expected, first, what) {
  assertRegion(shown, left, top, scale, expected, first ? WHOLE : INSIDE_RING, what);
  if (!first) assertRing(shown, left, top, scale, what);
}

async function assertCanvasShows(page, expected, first, what) {
  assertFrame(await canvasFrame(page), 0, 0, 1, expected, first, what);
}

// The frame area as the screen shows it: each frame pixel Scale x Scale device pixels.
async function assertScreenShows(page, expected, scale, first, what) {
  const box = await page.locator('canvas.frame').boundingBox();
  const shot = readPng(await page.screenshot({scale: 'device'}));
  const left = Math.round(box.x * scale), top = Math.round(box.y * scale);
  assert.equal(left, box.x * scale, 'the frame starts on a whole device pixel');
  assert.equal(top, box.y * scale, 'the frame starts on a whole device pixel');
  assertFrame(shot, left, top, scale, expected, first, `${what} on screen`);
}

// "Open image", a file chosen in the browser's file chooser, and the dialog's Open.
async function openImage(page, file) {
  const chooser = page.waitForEvent('filechooser');
  await page.getByRole('button', {name: 'Open image'}).click();
  await (await chooser).setFiles(file);
  await page.locator('#open-ok:enabled').click();
}

describe('the page at 100 %', () => {
  let browser, page, problems;
  // Where the timer left Y and Z.
  let spun = [];
  before(async () => {
    browser = await launch({deviceScaleFactor: 1});
    ({page, problems} = await openPage(browser));
  });
  after(async () => browser?.close());

  test('starts as the window starts: the frame, the caption, the controls', async () => {
    // Isolated, the page and the worker that times the frames have a fine clock.
    assert.equal(await page.evaluate(() => self.crossOriginIsolated), true);
    assert.equal(await page.evaluate(() => self.cubePage.workerIsolated), true);
    const start = expectedFrame([]);
    await assertCanvasShows(page, start, true, 'start-up frame');
    await assertScreenShows(page, start, 1, true, 'start-up frame');
    assert.match(await page.title(), /^\d+\.\d\d FPS$/);
    assert.equal(await page.locator('.window .caption').textContent(), await page.title());
    assert.equal(await page.locator('input[type=range]').count(), 5);
    for (const name of ['Enable timer', 'Mesh', 'Textured', 'Persp'])
      assert.equal(await page.getByLabel(name).count(), 1, name);
    assert.equal(await page.getByLabel('Mesh').isChecked(), true);
  });

  test('the X slider steps by 1 on an arrow key and by 2 on a page key', async () => {
    const x = page.locator('input[type=range]').first();
    await x.focus();
    await pressKeys(page, 'ArrowRight');
    assert.equal(await x.inputValue(), '1');
    const moved = expectedFrame(['--x', '1']);
    await assertCanvasShows(page, moved, false, 'after Right');
    await assertScreenShows(page, moved, 1, false, 'after Right');

    await pressKeys(page, 'PageUp');
    assert.equal(await x.inputValue(), '3');
    await assertCanvasShows(page, expectedFrame(['--x', '3']), false, 'after Page Up');
    await pressKeys(page, 'PageDown', 'ArrowLeft', 'ArrowLeft');
    assert.equal(await x.inputValue(), '0', 'no step below the minimum');
    await pressKeys(page, 'ArrowRight');
    await assertCanvasShows(page, moved, false, 'back at 1');
  });

  test('a drag of the X slider renders at every step and once more when the button is let go',
       async () => {
    const x = page.locator('input[type=range]').first();
    await page.evaluate(() => {
      self.steps = 0;
      document.querySelector('input[type=range]').addEventListener('input', () => ++self.steps);
    });
    const box = await x.boundingBox();
    await settle(page);
    const before = await presented(page);
    await page.mouse.move(box.x + 8, box.y + box.height / 2);
    await page.mouse.down();
    for (let i = 1; i <= 10; ++i) await page.mouse.move(box.x + 8 + i * 6, box.y + box.height / 2);
    await page.mouse.up();
    const steps = await page.evaluate(() => self.steps);
    assert.ok(steps >= 5, `${steps} steps`);
    await page.waitForFunction((n) => self.cubePage.framesPresented >= n, before + steps + 1);
    await page.waitForTimeout(200);
    assert.equal(await presented(page), before + steps + 1);
    // Back to X = 1 with the keys, where the next tests expect it.
    await x.focus();
    await pressKeys(page, 'Home', 'ArrowRight');
    assert.equal(await x.inputValue(), '1');
  });

  test('a texture chosen in the file chooser, previewed, opened, and Textured checked', async () => {
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', {name: 'Open image'}).click();
    const dialog = page.locator('#open-dialog');
    await (await chooser).setFiles(texture);
    await page.waitForFunction(() => self.cubePage.previewsShown > 0);
    assert.equal(await page.locator('#preview-picture').isVisible(), true);
    assert.equal(await page.locator('#preview-note').textContent(), 'test-card-256x256.bmp');
    const before = await presented(page);
    await page.locator('#open-ok').click();
    await framesAfter(page, before);
    await page.waitForFunction(() => !document.getElementById('open-dialog').open);
    assert.equal(await dialog.isVisible(), false);
    const checked = await presented(page);
    await page.getByLabel('Textured').check();
    await framesAfter(page, checked);
    const textured = expectedFrame(['--texture', texture, '--x', '1', '--textured']);
    await assertCanvasShows(page, textured, false, 'textured');
    await assertScreenShows(page, textured, 1, false, 'textured');
    // W and H now reach the whole image.
    assert.equal(await page.locator('input[type=range]').nth(3).getAttribute('max'), '255');
  });

  test('the cube keeps turning behind the open dialog; cancelling it changes nothing', async () => {
    const x = page.locator('input[type=range]').first();
    await page.getByLabel('Enable timer').check();
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', {name: 'Open image'}).click();
    await chooser;
    const opened = Number(await x.inputValue());
    await page.waitForFunction((n) => Number(document.querySelector('input[type=range]').value) >= n + 5,
                               opened);
    assert.equal(await page.locator('#open-dialog').isVisible(), true);
    await page.locator('#open-cancel').click();
    await page.getByLabel('Enable timer').uncheck();
    // Back to X = 1, where the next tests expect it, by the keys; the slider shows where the
    // program has it, whatever ticks were still on their way.
    await x.focus();
    await pressKeys(page, 'Home', 'ArrowRight');
    await settle(page);
    assert.equal(await x.inputValue(), '1');
    // The spin moved Y and Z with X; the texture stayed.
    const y = Number(await page.locator('input[type=range]').nth(1).inputValue());
    const z = Number(await page.locator('input[type=range]').nth(2).inputValue());
    const expected = expectedFrame(['--texture', texture, '--x', '1', '--y', String(y), '--z', String(z),
                                    '--textured']);
    await assertCanvasShows(page, expected, false, 'after cancel');
    spun = ['--y', String(y), '--z', String(z)];
  });

  test('a file that is no bitmap shows the error box, and the program goes on', async () => {
    const notBitmap = join(scratch, 'notes.bmp');
    writeFileSync(notBitmap, 'These are notes, not a picture.\n');
    await openImage(page, notBitmap);
    const box = page.locator('#error-box');
    await box.waitFor({state: 'visible'});
    assert.equal(await page.locator('#error-message').textContent(), 'Bitmap image is not valid');
    assert.equal(await page.locator('#error-title').textContent(), 'cube');
    assert.equal(await page.locator('#error-box .error-icon').isVisible(), true);
    await page.getByRole('button', {name: 'OK'}).click();
    await box.waitFor({state: 'hidden'});
    // The texture stays as it was, and the sliders still turn the cube.
    const x = page.locator('input[type=range]').first();
    await x.focus();
    await pressKeys(page, 'ArrowRight');
    const expected = expectedFrame(['--texture', texture, '--x', '2', ...spun, '--textured']);
    await assertCanvasShows(page, expected, false, 'after the error');
  });

  test('a file that changed after it was chosen does not open, and the program says so',
       async () => {
    const chosen = join(scratch, 'changing.bmp');
    copyFileSync(texture, chosen);
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', {name: 'Open image'}).click();
    await (await chooser).setFiles(chosen);
    await page.locator('#open-ok:enabled').waitFor();
    // The browser refuses to read a file that changed since it was chosen.
    writeFileSync(chosen, 'changed');
    await page.locator('#open-ok').click();
    const box = page.locator('#error-box');
    await box.waitFor({state: 'visible'});
    assert.match(await page.locator('#error-message').textContent(),
                 /^Cannot open file "\/picked\/changing\.bmp"\. /);
    await page.getByRole('button', {name: 'OK'}).click();
    await box.waitFor({state: 'hidden'});
    // The texture stays as it was.
    const x = page.locator('input[type=range]').first();
    await x.focus();
    await pressKeys(page, 'ArrowLeft');
    const expected = expectedFrame(['--texture', texture, '--x', '1', ...spun, '--textured']);
    await assertCanvasShows(page, expected, false, 'after the changed file');
    // The program's refused read is the one problem the page met.
    const refused = problems.filter((problem) => problem.startsWith('request failed: blob:'));
    assert.equal(refused.length, 1, problems.join('; '));
    problems.splice(problems.indexOf(refused[0]), 1);
  });

  test('"Enable timer" spins the cube and the caption follows', async () => {
    const first = await page.title();
    await page.getByLabel('Enable timer').check();
    const x = page.locator('input[type=range]').first();
    await page.waitForFunction(() => Number(document.querySelector('input[type=range]').value) >= 12);
    await page.waitForFunction((title) => document.title !== title, first);
    assert.match(await page.title(), /^\d+\.\d\d FPS$/);
    await page.getByLabel('Enable timer').uncheck();
    await settle(page);
    const stopped = await x.inputValue();
    await page.waitForTimeout(300);
    assert.equal(await x.inputValue(), stopped, 'the timer stopped');
    assert.deepEqual(problems, []);
  });

  test('the window\'s close button ends the program, and the page says so', async () => {
    await page.locator('.window .close').click();
    await page.waitForFunction(() => self.cubePage.ended);
    assert.equal(await page.locator('.window').isVisible(), false);
    assert.match(await page.locator('#page-note').textContent(), /has ended/);
  });
});

describe('the page at 200 %', () => {
  let browser;
  after(async () => browser?.close());

  test('every frame pixel is a block of 2 x 2 device pixels', async () => {
    browser = await launch({deviceScaleFactor: 2});
    const {page} = await openPage(browser);
    assert.equal(await page.evaluate(() => self.devicePixelRatio), 2);
    await assertScreenShows(page, expectedFrame([]), 2, true, 'start-up frame at 200 %');
    // A name beyond ASCII reaches the program's file system whole.
    const named = join(scratch, 'Würfel 🎲.bmp');
    copyFileSync(texture, named);
    await openImage(page, named);
    await page.waitForFunction(() => !document.getElementById('open-dialog').open);
    const before = await presented(page);
    await page.getByLabel('Textured').check();
    await framesAfter(page, before);
    await assertScreenShows(page, expectedFrame(['--texture', texture, '--textured']), 2, false,
                            'textured at 200 %');
  });
});

describe('the page in a German locale', () => {
  let browser;
  after(async () => browser?.close());

  test('the caption writes the rate with the locale\'s decimal comma', async () => {
    browser = await launch({locale: 'de-DE'});
    const {page} = await openPage(browser);
    assert.match(await page.title(), /^\d+,\d\d FPS$/);
  });
});
