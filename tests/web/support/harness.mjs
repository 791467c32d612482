// The page as `make run-web` serves it, in the machine's Chromium driven by Playwright, and the
// frames this machine's cube-render writes for the same settings.
import { execFileSync, spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { readBmp } from './images.mjs';

const repository = fileURLToPath(new URL('../../..', import.meta.url));

export function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (make test-web sets it)`);
  return value;
}

// Chromium as the user has it: CUBE_CHROMIUM, or the first chromium on PATH.
function findChromium() {
  if (process.env.CUBE_CHROMIUM) return process.env.CUBE_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(folder, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  throw new Error('no chromium on PATH (set CUBE_CHROMIUM)');
}

// The site served on a free port of 127.0.0.1, as scripts/serve-web serves it.
export async function serve(folder) {
  const server = spawn('python3', [join(repository, 'scripts/serve-web'), folder, '--port', '0'],
                       {env: {...process.env, CUBE_SERVE_QUIET: '1'},
                        stdio: ['ignore', 'pipe', 'inherit']});
  const address = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (found) resolve(found[0]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  return {address, stop: () => server.kill()};
}

// A browser of its own profile. The network here is closed but for the registries: Chromium is
// kept from reaching out on its own.
export async function launch(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'cube-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--force-color-profile=srgb'];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    viewport: {width: 640, height: 720},
    ...options,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// The frame the window shows for cube-render's options, all 400 x 400 of it.
export function expectedFrame(options) {
  const folder = mkdtempSync(join(tmpdir(), 'cube-frame-'));
  try {
    const out = join(folder, 'frame.bmp');
    execFileSync(setting('CUBE_RENDER'), [...options, out], {stdio: ['ignore', 'ignore', 'inherit']});
    return readBmp(readFileSync(out));
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

// The open dialog's preview of File for a box of Side x Side pixels as this machine's decoder
// reads it; null for a file that has none.
export function expectedPreview(file, side) {
  const folder = mkdtempSync(join(tmpdir(), 'cube-preview-'));
  try {
    const out = join(folder, 'preview.bmp');
    try {
      execFileSync(setting('CUBE_BMP_PREVIEW'), [file, String(side), String(side), out],
                   {stdio: ['ignore', 'ignore', 'ignore']});
    } catch (error) {
      if (error.status === 3) return null;
      throw error;
    }
    return readBmp(readFileSync(out));
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}
