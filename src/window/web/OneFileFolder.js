// Part of the modules' glue (linked with --pre-js): a folder of the worker's file system that
// holds one file, the contents of a blob of the page's, read only as far as the program reads it
// (the worker file system reads slices of it); with no blob, an empty folder. Whatever the folder
// held before goes.
function cubeMountOneFile(folder, name, blob) {
  try {
    FS.unmount(folder);
  } catch (error) {
    // It held nothing.
  }
  try {
    FS.mkdir(folder);
  } catch (error) {
    // It is there already.
  }
  FS.mount(WORKERFS, {blobs: blob ? [{name: name, data: blob}] : []}, folder);
}
