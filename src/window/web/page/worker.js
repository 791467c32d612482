// The worker the program runs in: it takes the mailbox and the page's settings, then starts the
// module (cube.js and cube.wasm, beside this file), whose main() runs the program's loop here.
'use strict';

self.onmessage = (event) => {
  if (event.data.op !== 'start') return;
  self.onmessage = null;
  // Whether the worker's clock is as fine as the page's: the frame rate is timed here.
  postMessage({op: 'isolated', a: self.crossOriginIsolated ? 1 : 0});
  self.Module = {
    cubeMailbox: new Int32Array(event.data.mailbox),
    cubeDecimalSeparator: event.data.decimalSeparator,
    thisProgram: 'cube',
    arguments: [],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (reason) => postMessage({op: 'ended', text: String(reason)}),
  };
  importScripts('cube.js');
};
