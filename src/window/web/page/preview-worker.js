// The worker of the open dialog's preview: it runs the preview module (preview.js and
// preview.wasm, beside this file), which reads each picture the page hands over with the
// program's own decoder. A selection that comes while the module starts waits for it; only the
// newest one is read.
'use strict';

let started = false;
let waiting = null;

// A read the browser itself fails (a file changed or gone since it was chosen) stops the module
// where it was: the selection shows no picture, and the page starts a fresh worker.
function readWaiting() {
  if (!started || !waiting) return;
  const request = waiting;
  Module.cubePreviewRequest = request;
  waiting = null;
  try {
    Module._cube_preview_read();
  } catch (error) {
    console.warn('The preview could not be read: ' + error);
    postMessage({op: 'preview', serial: request.serial, width: 0, height: 0,
                 bytes: new Uint8ClampedArray(0), broken: true});
  }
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
