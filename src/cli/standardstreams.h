#pragma once

namespace ostravel {

// A standard stream the program was started without (ostravel-wrap >&-) is an error to use,
// never a silent loss, and its number must not go to the next file opened, or the wrapped
// text would be written there. Each closed one is taken, before anything else opens a file,
// by a descriptor that is open but of no use (O_PATH): reading or writing it fails with
// "Bad file descriptor", as the closed stream would have, and that failure is reported.
void holdClosedStandardStreams();

} // namespace ostravel
