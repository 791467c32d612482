// The open dialog's preview in a web page: a small module of its own, which the page runs in a
// worker of its own (page/preview-worker.js) beside the program's. The page hands it each picture
// the user selects in the file chooser, with the preview box's size in device pixels, and it reads
// the preview as the desktop dialogs do: ReadBmpPreview, through the file checks of
// TBitmap::LoadFromFile, only the rows and texels the box shows. What previews is what loads.
//
// Neither the page nor the program's loop ever waits for the read: the page goes on at once, and
// the spinning cube's worker is not touched. A read that takes long holds up only this worker,
// which the page lets go for a fresh one when the user selects another picture meanwhile.
#include <emscripten.h>

#include <cstdint>

#include "bitmap/BmpPreview.h"
#include "window/PicturePreview.h"

// The picture selected is the file of the page's request (Module.cubePreviewRequest: the File,
// the box's size, the selection's number), mounted as the only file of a folder of its own.
// clang-format off
// (The bodies are JavaScript.)

// The request's file as a path, and the box's width and height; 0 when there is none.
EM_JS(int, cube_preview_take, (char* Path, int Capacity, int32_t* Box), {
  const request = Module.cubePreviewRequest;
  if (!request || !request.file)
    return 0;
  const folder = '/selected';
  // The name is the folder's own: the loader looks at the bytes alone.
  cubeMountOneFile(folder, 'picture', request.file);
  stringToUTF8(folder + '/picture', Path, Capacity);
  HEAP32[Box >> 2] = request.width;
  HEAP32[(Box >> 2) + 1] = request.height;
  return 1;
});

// The preview to the page, its words 0x00RRGGBB as the canvas's bytes R, G, B, 255; 0 x 0 for
// none.
EM_JS(void, cube_preview_show, (int Width, int Height, const uint32_t* Pixels), {
  const bytes = new Uint8ClampedArray(Width * Height * 4);
  const words = HEAPU32;  // (the memory as it is now: it grows only while a preview is read)
  for (let i = 0, at = Pixels >> 2; i < Width * Height; ++i) {
    const p = words[at + i];
    bytes[4 * i] = (p >>> 16) & 0xFF;
    bytes[4 * i + 1] = (p >>> 8) & 0xFF;
    bytes[4 * i + 2] = p & 0xFF;
    bytes[4 * i + 3] = 255;
  }
  postMessage({op : 'preview', serial : Module.cubePreviewRequest.serial, width : Width,
               height : Height, bytes : bytes}, [bytes.buffer]);
});

// What the box says where it shows no picture, and when it says so.
EM_JS(void, cube_preview_announce, (const char* None, const char* Reading, int NoticeMs), {
  postMessage({op : 'ready', none : UTF8ToString(None), reading : UTF8ToString(Reading),
               noticeMs : NoticeMs});
  if (Module.cubePreviewStarted)
    Module.cubePreviewStarted();
});
// clang-format on

// Reads the page's request and answers it.
extern "C" EMSCRIPTEN_KEEPALIVE void cube_preview_read() {
  char path[64];
  int32_t box[2] = {0, 0};
  cube::TBmpPreview picture;
  if (cube_preview_take(path, int(sizeof path), box) && box[0] > 0 && box[1] > 0) {
    try {
      picture = cube::ReadBmpPreview(path, box[0], box[1]);
    } catch (...) {
      // Whatever keeps the file from loading keeps it from showing: no bitmap, a read that
      // failed, no memory for it.
      picture = cube::TBmpPreview{};
    }
  }
  cube_preview_show(picture.Width, picture.Height, picture.Pixels.data());
}

int main() {
  cube_preview_announce(cube::kNoPicture, cube::kReadingPicture, cube::kReadingNoticeMs);
  return 0;
}
