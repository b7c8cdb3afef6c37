#pragma once

// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a shutdown, a closed terminal) ask a check to stop after the
// item it is working on, so no move is cut in half and the database records what was done. A
// second signal ends the program at once, as usual.
namespace StopSignal {

// Installs the handlers, and ignores SIGPIPE: the log goes to standard error, and a reader that
// went away must not kill the program in the middle of a move (LogWriter drops the line instead).
void install();
bool requested();

} // namespace StopSignal
