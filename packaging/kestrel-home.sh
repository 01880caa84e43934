#!/bin/sh
# Starts Kestrel from the desktop menu with the home folder as its working folder, where its
# result files and bitmaps then land; a menu may start programs in any folder.
cd "${HOME:?HOME is not set}" || exit 1
exec "$(dirname "$0")/kestrel" "$@"
