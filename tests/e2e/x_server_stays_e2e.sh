#!/usr/bin/env bash
# The virtual X server the end-to-end scripts run under keeps running as it
# was when its last client leaves. The scripts start programs one after
# another; a server that resets in between refuses or drops a program that
# connects in that moment, and the test fails at random. Here the moment is
# made certain: a client leaves a mark and leaves, the check waits until the
# server has closed that client's connection (its sockets are back to what
# they were with no client), then a new client must connect and find the mark.
# Usage: x_server_stays_e2e.sh PATH_TO_X_SERVER_MARK (under the e2e scripts' xvfb-run)
set -u
. "$(dirname "$0")/../support/e2e_steps.sh"
mark="$1"

# The server's process id is in its display's lock file.
server=$(tr -d ' ' <"/tmp/.X${DISPLAY#:}-lock") || fail "no lock file for display $DISPLAY"
[ -d "/proc/$server/fd" ] || fail "no X server process $server"
sockets() { find "/proc/$server/fd" -lname 'socket:*' 2>/dev/null | wc -l; }
sockets_back_to() { [ "$(sockets)" = "$1" ]; }

# No client has connected yet: the listening sockets alone.
idle=$(sockets)
"$mark" set || fail "no client can connect to leave the mark"
wait_until 60 sockets_back_to "$idle" || fail "the server kept the connection of a client that left"
"$mark" check
case $? in
  0) echo "ok: the next client connects and finds the mark" ;;
  1) fail "the server reset when its last client left (the mark is gone)" ;;
  *) fail "no client can connect once the last one has left" ;;
esac
echo "e2e: all cases passed"
