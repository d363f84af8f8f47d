/*
 * Answers the device service's questions to the system through SDL, the network interface list or,
 * in a browser, the page's own JavaScript. The functions share no state; OpenWebPage relies on
 * IsWebAddress to filter what reaches SDL.
 */
#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/system.h"
#include "platform/format.h"
#include "platform/log.h"

namespace host {

std::string ApplicationVersion() { return DRAWFIGHT_VERSION; }

void PersistFiles() {
#ifdef __EMSCRIPTEN__
  // The page's stored files live in memory until synced; a sync already on
  // its way is followed by one more, so the newest write is never left out.
  EM_ASM({
    if (typeof Module.drawfightPersist === "function") Module.drawfightPersist();
  });
#endif
}

bool SystemNetworkUp() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface can be listed without an address; such an entry does not count as a connection.
    if (a->ifa_addr == nullptr) continue;
    const unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
#endif
}

bool IsWebAddress(const std::string& url) {
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!scheme || url.size() > 2048) return false;
  // As unsigned values, bytes above 0x7f stay large; signed ones would be negative and be refused
  // as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool OpenWebPage(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Error(Format("[Device.OpenWebPage] refused a non-web address ({0} bytes)", url.size()));
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning(Format("[Device.OpenWebPage] the system could not open it: {0}", SDL_GetError()));
    return false;
  }
  return true;
}

std::string SystemLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return "";
  std::string tag;
  // The first entry is the most preferred. Language "en" with country "US" gives "en-US"; without
  // a country the tag is just "en".
  if (locales[0].language) {
    tag = locales[0].language;
    if (locales[0].country) tag += std::string("-") + locales[0].country;
  }
  SDL_free(locales);
  return tag;
}

}  // namespace host
