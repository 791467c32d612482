// The worker of the open dialog's preview: it runs the preview module (preview.js and
// preview.wasm, beside this file), which reads each picture the page hands over with the
// program's own decoder. A selection that comes while the module starts waits for it; only the
// newest one is read.
'use strict';

let started = false;
let waiting = null;

function readWaiting() {
  if (!started || !waiting) return;
  Module.cubePreviewRequest = waiting;
  waiting = null;
  Module._cube_preview_read();
}

self.Module = {
  thisProgram: 'cube-preview',
  arguments: [],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  cubePreviewStarted: () => {
    started = true;
    readWaiting();
  },
};
// {file, width, height, serial}: a picture the user selected, and the preview box's size in
// device pixels.
self.onmessage = (event) => {
  waiting = event.data;
  readWaiting();
};
importScripts('preview.js');
