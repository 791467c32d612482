#include "window/web/PageChannel.h"

#include <emscripten.h>

#include <vector>

// The mailbox is an Int32Array over shared memory that the page made (Module.cubeMailbox): word
// 0 is where the page writes next, word 1 where the worker reads next, both counted in words
// from word 16, where a ring of records begins. A record is its length and then its words:
// kind, target, value, the two texts' lengths, and the texts as UTF-16 code units. Word 2 is the
// number of the last block of pixels the page has read.

// Copies the next record into Out (at most Capacity words); returns its length, or 0 when none
// came within TimeoutMs.
// clang-format off
// (The bodies are JavaScript.)

// Copies the next record into Out (at most Capacity words); returns its length, or 0 when none
// came within TimeoutMs.
EM_JS(int, cube_web_take_record, (int32_t* Out, int Capacity, double TimeoutMs), {
  const box = Module.cubeMailbox;
  const ring = box.length - 16;
  const read = Atomics.load(box, 1);
  if (Atomics.load(box, 0) == read) {
    if (TimeoutMs != 0)
      Atomics.wait(box, 0, read, TimeoutMs < 0 ? Infinity : TimeoutMs);
    if (Atomics.load(box, 0) == read)
      return 0;
  }
  const length = Atomics.load(box, 16 + read);
  for (let i = 0; i < length && i < Capacity; ++i)
    HEAP32[(Out >> 2) + i] = Atomics.load(box, 16 + (read + 1 + i) % ring);
  Atomics.store(box, 1, (read + 1 + length) % ring);
  return Math.min(length, Capacity);
});

EM_JS(double, cube_web_clock, (), { return performance.now(); });

EM_JS(void, cube_web_post, (const char* Op, int Form, int Id, int A, int B, int C, int D,
                            const char* Text, const char* Text2), {
  postMessage({op: UTF8ToString(Op), form: Form, id: Id, a: A, b: B, c: C, d: D,
               text: UTF8ToString(Text), text2: UTF8ToString(Text2)});
});

// The block's place in the shared memory goes to the page; the page says it has read block N by
// writing N to word 2 of the mailbox.
EM_JS(void, cube_web_post_block, (int Form, int X, int Y, int Width, int Height,
                                  const uint32_t* Pixels, int RowBytes, int Number), {
  postMessage({op: 'block', form: Form, id: Number, a: X, b: Y, c: Width, d: Height, at: Pixels,
               rowBytes: RowBytes});
});

EM_JS(void, cube_web_await_shown, (int Number), {
  const box = Module.cubeMailbox;
  for (;;) {
    const shown = Atomics.load(box, 2);
    if (((shown - Number) | 0) >= 0)
      return;
    Atomics.wait(box, 2, shown);
  }
});

EM_JS(void, cube_web_share_memory, (), { postMessage({op: 'memory', memory: wasmMemory}); });

EM_JS(void, cube_web_measure, (const char* Text, const char* FontName, int Height, int* Out), {
  if (!Module.cubeMeasure)
    Module.cubeMeasure = new OffscreenCanvas(1, 1).getContext('2d');
  const context = Module.cubeMeasure;
  context.font = Height + 'px "' + UTF8ToString(FontName) +
                 '", "Liberation Sans", Arial, sans-serif';
  const m = context.measureText(UTF8ToString(Text));
  HEAP32[Out >> 2] = Math.ceil(Math.max(m.width, m.actualBoundingBoxRight) +
                               Math.max(0, m.actualBoundingBoxLeft));
  HEAP32[(Out >> 2) + 1] = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
});

EM_JS(void, cube_web_decimal_separator, (char* Out, int Capacity), {
  stringToUTF8(Module.cubeDecimalSeparator || '.', Out, Capacity);
});
// clang-format on

namespace cube::web {

namespace {

// Texts in a record are UTF-16 code units; the program's strings are UTF-8.
std::string Utf8Of(const int32_t* Units, int32_t Count) {
  std::string text;
  for (int32_t i = 0; i < Count; ++i) {
    uint32_t c = uint32_t(Units[i]) & 0xFFFF;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < Count) {
      const uint32_t low = uint32_t(Units[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;  // half a pair
    if (c < 0x80) {
      text += char(c);
    } else if (c < 0x800) {
      text += char(0xC0 | (c >> 6));
      text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += char(0xE0 | (c >> 12));
      text += char(0x80 | ((c >> 6) & 0x3F));
      text += char(0x80 | (c & 0x3F));
    } else {
      text += char(0xF0 | (c >> 18));
      text += char(0x80 | ((c >> 12) & 0x3F));
      text += char(0x80 | ((c >> 6) & 0x3F));
      text += char(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace

std::optional<TPageEvent> NextPageEvent(double TimeoutMs) {
  // Room for a record with two texts of a few thousand letters; the page writes none longer.
  static std::vector<int32_t> record(16384);
  const int length = cube_web_take_record(record.data(), int(record.size()), TimeoutMs);
  if (length < 5)
    return std::nullopt;
  const int32_t textLength = record[3], nameLength = record[4];
  if (textLength < 0 || nameLength < 0 || 5 + int64_t(textLength) + nameLength > length)
    return std::nullopt;
  TPageEvent event;
  event.Kind = TPageEventKind(record[0]);
  event.Target = record[1];
  event.Value = record[2];
  event.Text = Utf8Of(record.data() + 5, textLength);
  event.Name = Utf8Of(record.data() + 5 + textLength, nameLength);
  return event;
}

double PageClock() {
  return cube_web_clock();
}

void Post(const TPageMessage& Message) {
  cube_web_post(Message.Op, Message.Form, Message.Id, Message.A, Message.B, Message.C, Message.D,
                Message.Text.c_str(), Message.Text2.c_str());
}

int32_t PostPixels(int32_t Form, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                   const uint32_t* Pixels, int32_t RowBytes) {
  static int32_t handed = 0;
  // Wraps after 2^31 blocks, as the page's count does: the two are compared by their difference.
  handed = int32_t(uint32_t(handed) + 1);
  cube_web_post_block(Form, X, Y, Width, Height, Pixels, RowBytes, handed);
  return handed;
}

void AwaitShown(int32_t Number) {
  cube_web_await_shown(Number);
}

void ShareMemory() {
  cube_web_share_memory();
}

std::pair<int, int> MeasureText(const std::string& Text, const std::string& FontName, int Height) {
  int extent[2] = {0, 0};
  cube_web_measure(Text.c_str(), FontName.c_str(), Height, extent);
  return {extent[0], extent[1]};
}

std::string PageDecimalSeparator() {
  char separator[16] = {};
  cube_web_decimal_separator(separator, int(sizeof separator));
  return separator[0] ? separator : ".";
}

}  // namespace cube::web
