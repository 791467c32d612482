// The floor of presenting a frame on an X server: a plain client puts a 400 x 400 image of 32-bit
// words from a shared-memory segment into a window and waits for the server to finish each time.
// No toolkit, no drawing: what any program pays to show a frame of this size there.
//
//   x11_present_floor [PRESENTS] [--idle-ms MS]
//
// Prints "N presents in S s: R presents/s", the presents back to back. With --idle-ms, the client
// sleeps MS milliseconds before each present, as a window spinning at its timer's pace does, and
// prints the median time of one present and its rate, "median present T us: R presents/s". Exit
// code 1 when the X server cannot be reached or offers no shared memory.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr uint16_t kSide = 400;
constexpr size_t kBytes = size_t{kSide} * kSide * 4;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A request's reply: the server has handled everything sent before it.
void RoundTrip(xcb_connection_t* c) {
  Reply<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
}

}  // namespace

int main(int argc, char** argv) {
  int presents = 5000, idleMs = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--idle-ms") == 0 && i + 1 < argc)
      idleMs = std::atoi(argv[++i]);
    else
      presents = std::atoi(argv[i]);
  }
  if (presents < 1) {
    std::fprintf(stderr, "usage: %s [PRESENTS] [--idle-ms MS]\n", argv[0]);
    return 2;
  }
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x11_present_floor: cannot connect to the X server\n");
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i)
    xcb_screen_next(&screens);
  const xcb_screen_t* screen = screens.data;
  if (screen->root_depth != 24 && screen->root_depth != 32) {
    std::fprintf(stderr, "x11_present_floor: the screen is not 24 or 32 bits deep\n");
    return 1;
  }
  Reply<xcb_shm_query_version_reply_t> shm(
      xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr), &std::free);
  if (!shm) {
    std::fprintf(stderr, "x11_present_floor: the X server offers no shared memory\n");
    return 1;
  }

  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kSide, kSide, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_map_window(c, window);
  xcb_flush(c);
  // Presents count once the window can be seen.
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    const bool exposed = (event->response_type & 0x7F) == XCB_EXPOSE;
    std::free(event);
    if (exposed)
      break;
  }

  const int id = shmget(IPC_PRIVATE, kBytes, IPC_CREAT | 0600);
  if (id < 0) {
    std::perror("x11_present_floor: shmget");
    return 1;
  }
  auto* words = static_cast<uint32_t*>(shmat(id, nullptr, 0));
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  xcb_shm_attach(c, segment, uint32_t(id), 1);
  RoundTrip(c);
  shmctl(id, IPC_RMID, nullptr);  // gone once both sides detach
  for (size_t i = 0; i < size_t{kSide} * kSide; ++i)
    words[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;

  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, nullptr);
  auto put = [&] {
    xcb_shm_put_image(c, window, gc, kSide, kSide, 0, 0, kSide, kSide, 0, 0, screen->root_depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
    RoundTrip(c);
  };
  for (int i = 0; i < 200; ++i)
    put();
  if (idleMs >= 0) {
    std::vector<double> each;
    for (int i = 0; i < presents; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
      const auto start = std::chrono::steady_clock::now();
      put();
      each.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(each.begin(), each.end());
    const double median = each[each.size() / 2];
    std::printf("median present %.1f us: %.1f presents/s\n", median * 1e6, 1 / median);
  } else {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < presents; ++i)
      put();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d presents in %.3f s: %.1f presents/s\n", presents, seconds, presents / seconds);
  }

  xcb_shm_detach(c, segment);
  RoundTrip(c);
  shmdt(words);
  xcb_disconnect(c);
  return 0;
}
