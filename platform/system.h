#pragma once
// The system calls behind the device service: version, language, network,
// web pages. Implemented on SDL in platform/sdl.
#include <string>

namespace host {

/// The program's version as the build names it ("0.1.0").
std::string ApplicationVersion();

/// Makes the files written so far outlast the page in a browser (its stored
/// file system is synced in the background); nothing on a desktop, where a
/// flushed rename already lasts.
void PersistFiles();
/// True when a network interface other than loopback is up and running.
bool SystemNetworkUp();
/// Opens an http(s) address in the system browser. Anything else is refused
/// (logged, false); the address is passed as one argument, never through a shell.
bool OpenWebPage(const std::string& url);
/// Whether an address is one OpenWebPage accepts: http:// or https://, no
/// control characters or spaces.
bool IsWebAddress(const std::string& url);
/// The system's preferred language tag, or "" when unknown.
std::string SystemLanguage();

}  // namespace host
