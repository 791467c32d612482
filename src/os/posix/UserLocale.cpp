#include "os/UserLocale.h"

#include <langinfo.h>
#include <locale.h>

namespace cube {

// The numbers' locale that LC_ALL, LC_NUMERIC and LANG name, as a program that honours them
// reads it; a locale the system does not have gives the plain one's ".".
std::string SystemDecimalSeparator() {
  const locale_t user = newlocale(LC_NUMERIC_MASK, "", nullptr);
  if (user == nullptr)
    return ".";
  const char* separator = nl_langinfo_l(RADIXCHAR, user);
  std::string text = separator != nullptr && *separator != '\0' ? separator : ".";
  freelocale(user);
  return text;
}

}  // namespace cube
