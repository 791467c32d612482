// What the Windows build's files share: the system's words for an error, and the full form of a
// path that the wide calls take at any length.
#pragma once

#include <string>

namespace cube {

// The system's text for an error code (a DWORD), as one line without the closing full stop, in
// the shape the POSIX build gives its reasons.
std::string SystemErrorText(unsigned long Error);

// Path made absolute by the system's rules (. and .. resolved, / turned into \); empty when the
// system cannot, with the reason in GetLastError. A \\?\ path is taken as it is.
std::wstring FullPathName(const std::wstring& Path);

// A full path as the wide calls take it at any length: with the \\?\ (or \\?\UNC\) prefix from
// MAX_PATH characters on. FullPath must be a drive-letter or UNC path.
std::wstring AnyLengthPath(const std::wstring& FullPath);

}  // namespace cube
