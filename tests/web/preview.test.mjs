// The open dialog's preview in Chromium, end to end: the picture selected in the file chooser as
// the program's own decoder reads it (this machine's, through write_bmp_preview), pixel for pixel
// on the canvas and on the screen, at 100 and 200 %; what the loader refuses shows "(None)".
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Picture, differences, readPng } from './support/images.mjs';
import { expectedPreview, launch, serve, setting } from './support/harness.mjs';

const textures = setting('CUBE_TEXTURES');
const testCard = join(textures, 'test-card-256x256.bmp');
const texels = join(textures, 'texels-16x16.bmp');

let server;
let scratch;
before(async () => {
  server = await serve(setting('CUBE_WEB'));
  scratch = mkdtempSync(join(tmpdir(), 'cube-web-preview-'));
});
after(() => {
  server?.stop();
  if (scratch) rmSync(scratch, {recursive: true, force: true});
});

const shown = (page) => page.evaluate(() => self.cubePage.previewsShown);

// The dialog opened from "Open image", with File chosen in the browser's file chooser.
async function openDialogWith(page, file) {
  const chooser = page.waitForEvent('filechooser');
  const before = await shown(page);
  await page.getByRole('button', {name: 'Open image'}).click();
  await (await chooser).setFiles(file);
  await page.waitForFunction((n) => self.cubePage.previewsShown > n, before);
}

// Another file selected in the open dialog's chooser, and its preview shown.
async function select(page, file) {
  const before = await shown(page);
  await page.locator('#open-file').setInputFiles(file);
  await page.waitForFunction((n) => self.cubePage.previewsShown > n, before);
}

// What the preview's canvas holds, or null when it is hidden.
async function canvasPicture(page) {
  const found = await page.evaluate(() => {
    const canvas = document.getElementById('preview-picture');
    if (canvas.hidden) return null;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const words = [];
    for (let i = 0; i < data.length; i += 4) words.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return {width: canvas.width, height: canvas.height, words};
  });
  return found && new Picture(found.width, found.height, Uint32Array.from(found.words));
}

function assertSame(got, left, top, expected, what) {
  const found = differences(got, left, top, 1, expected,
                            {x: 0, y: 0, width: expected.width, height: expected.height});
  assert.equal(found.count, 0, `${what}: ${found.count} pixels differ, ${found.first.join('; ')}`);
}

// The preview shows Expected: on the canvas, and on the screen one device pixel for each of its
// pixels, in the middle of the box. (Screenshots keep the scale the browser was started with:
// after a scale set later, only the layout is checked.)
async function assertPreviewShows(page, scale, expected, what, screenshot = true) {
  const canvas = await canvasPicture(page);
  assert.ok(canvas, `${what}: no picture`);
  assert.deepEqual([canvas.width, canvas.height], [expected.width, expected.height], what);
  assertSame(canvas, 0, 0, expected, `${what}, the canvas`);

  const box = await page.locator('#preview-picture').boundingBox();
  const left = box.x * scale, top = box.y * scale;
  assert.ok(Number.isInteger(left) && Number.isInteger(top),
            `${what}: the picture starts on a whole device pixel (${left}, ${top})`);
  assert.deepEqual([box.width * scale, box.height * scale], [expected.width, expected.height],
                   `${what}: one device pixel for each of the picture's`);
  const frame = await page.locator('#preview-box').boundingBox();
  const middle = (outer, inner) => Math.abs(outer.x + outer.width / 2 - (inner.x + inner.width / 2));
  assert.ok(middle(frame, box) <= 1 && middle({x: frame.y, width: frame.height},
                                              {x: box.y, width: box.height}) <= 1,
            `${what}: in the middle of the box`);
  if (!screenshot) return;
  const shot = readPng(await page.screenshot({scale: 'device'}));
  assertSame(shot, left, top, expected, `${what}, on the screen`);
}

async function assertNoPicture(page, what) {
  assert.equal(await page.locator('#preview-picture').isVisible(), false, what);
  assert.equal(await page.locator('#preview-text').textContent(), '(None)', what);
  assert.equal(await page.locator('#preview-text').isVisible(), true, what);
}

for (const scale of [1, 2]) {
  describe(`the open dialog's preview at ${scale * 100} %`, () => {
    let browser, page;
    const problems = [];
    before(async () => {
      browser = await launch({deviceScaleFactor: scale});
      page = await browser.context.newPage();
      page.on('pageerror', (error) => problems.push(error.message));
      await page.goto(server.address);
      await page.waitForFunction(() => self.cubePage && self.cubePage.framesPresented >= 1);
    });
    after(async () => browser?.close());

    test('a bitmap previews as the decoder reads it, pixel for pixel on whole device pixels',
         async () => {
      const side = 160 * scale;
      await openDialogWith(page, testCard);
      // 256 x 256 texels: reduced to the box at 100 %, texel for texel at 200 %.
      const card = expectedPreview(testCard, side);
      assert.equal(card.width, scale === 1 ? 160 : 256);
      await assertPreviewShows(page, scale, card, 'the test card');
      // 16 x 16 texels: each a square block of whole device pixels, 10 (20) a side.
      await select(page, texels);
      const blocks = expectedPreview(texels, side);
      assert.equal(blocks.width, side);
      await assertPreviewShows(page, scale, blocks, 'the 16 x 16 texels');
      await page.locator('#open-cancel').click();
      assert.deepEqual(problems, []);
    });

    test('a file the loader refuses shows "(None)", and opening it shows the error box',
         async () => {
      const bitmap = readFileSync(testCard);
      const png = await page.screenshot();
      const cases = [
        ['a PNG named .bmp', 'picture.bmp', png],
        ['a bitmap cut short', 'short.bmp', bitmap.subarray(0, bitmap.length >> 1)],
        ['text', 'notes.bmp', Buffer.from('These are notes, not a picture.\n')],
      ];
      await openDialogWith(page, testCard);
      for (const [what, name, bytes] of cases) {
        const file = join(scratch, `${scale}-${name}`);
        writeFileSync(file, bytes);
        assert.equal(expectedPreview(file, 160 * scale), null, `${what}: no preview here either`);
        await select(page, texels);
        assert.ok(await canvasPicture(page), 'a picture before');
        await select(page, file);
        await assertNoPicture(page, what);
      }
      // What shows no picture does not load.
      const boxes = await page.evaluate(() => self.cubePage.errorBoxes);
      await page.locator('#open-ok').click();
      await page.locator('#error-box').waitFor({state: 'visible'});
      assert.equal(await page.locator('#error-message').textContent(), 'Bitmap image is not valid');
      assert.equal(await page.evaluate(() => self.cubePage.errorBoxes), boxes + 1);
      await page.getByRole('button', {name: 'OK'}).click();
      await page.locator('#error-box').waitFor({state: 'hidden'});
      assert.deepEqual(problems, []);
    });

    if (scale === 1)
      test('a new scale reads the picture again; a file changed since it was chosen shows ' +
           '"(None)", and the next one previews', async () => {
        const chosen = join(scratch, 'chosen.bmp');
        copyFileSync(texels, chosen);
        await openDialogWith(page, chosen);
        await assertPreviewShows(page, 1, expectedPreview(texels, 160), 'at 100 %');
        // The page's scale, as a zoom changes it: the box is then 320 device pixels.
        const rescale = async (ratio, width) => {
          const before = await shown(page);
          const session = await page.context().newCDPSession(page);
          await session.send('Emulation.setDeviceMetricsOverride',
                             {width, height: 720, deviceScaleFactor: ratio, mobile: false});
          await page.waitForFunction((n) => self.cubePage.previewsShown > n, before);
        };
        await rescale(2, 600);
        await assertPreviewShows(page, 2, expectedPreview(texels, 320), 'at 200 %', false);
        // The browser refuses to read a file that changed after it was chosen.
        writeFileSync(chosen, 'changed');
        await rescale(1, 640);
        await assertNoPicture(page, 'a file changed since it was chosen');
        await select(page, testCard);
        await assertPreviewShows(page, 1, expectedPreview(testCard, 160), 'the next one');
        await page.locator('#open-cancel').click();
      });
  });
}
