#include "window/web/PickedFile.h"

#include <emscripten.h>

// A worker may read a blob of its page's origin synchronously; the blob's bytes are read when the
// file is, through the worker file system (a FileReaderSync over slices of it). The folder holds
// only the file chosen last. Returns 0 when the blob could not be had (the browser refuses a file
// that changed after it was chosen): the folder then holds nothing.
// clang-format off
// (The body is JavaScript.)
EM_JS(int, cube_web_mount_picked, (const char* Address, const char* Folder, const char* Name), {
  const folder = UTF8ToString(Folder);
  let blob;
  try {
    const request = new XMLHttpRequest();
    request.open('GET', UTF8ToString(Address), false);
    request.responseType = 'blob';
    request.send();
    if (request.status != 200 && request.status != 0)
      return 0;
    blob = request.response;
  } catch (error) {
    err('The chosen file could not be read: ' + error);
    blob = null;
  } finally {
    postMessage({op : 'taken', text : UTF8ToString(Address)});
  }
  if (!blob) {
    cubeMountOneFile(folder, null, null);
    return 0;
  }
  cubeMountOneFile(folder, UTF8ToString(Name), blob);
  return 1;
});
// clang-format on

namespace cube::web {

namespace {

// A name the folder can hold: the page gives only the last part of a path, but nothing here
// relies on that.
std::string SafeName(const std::string& Name) {
  std::string name;
  for (char c : Name)
    name += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
  if (name.empty() || name == "." || name == "..")
    name = "picture.bmp";
  return name;
}

}  // namespace

std::string TakePickedFile(const std::string& Address, const std::string& Name) {
  const std::string name = SafeName(Name);
  cube_web_mount_picked(Address.c_str(), kPickedFolder, name.c_str());
  return std::string(kPickedFolder) + "/" + name;
}

}  // namespace cube::web
