#!/bin/sh
# Starts a Windows test program under wine. Run as root, wine would write any file, a read-only
# one too, as root passes over file permissions: without the two capabilities that let it, wine
# (and the wineserver it starts, which opens the files) meets the file rules a standard user
# meets, where a read-only file or a folder the user may not write is refused. A wineserver of
# the prefix that plain wine started keeps root's capabilities: let it end first
# (`wineserver --wait`).
if [ "$(id -u)" = 0 ] && setpriv --bounding-set=-dac_override,-dac_read_search true 2>/dev/null; then
  exec setpriv --bounding-set=-dac_override,-dac_read_search wine "$@"
fi
exec wine "$@"
