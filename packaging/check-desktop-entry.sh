#!/bin/sh
# Validates the menu entry; skipped (77) without desktop-file-validate. The one hint allowed is the
# pair of main categories Science and Education, which the entry names on purpose.
command -v desktop-file-validate >/dev/null || exit 77
out=$(desktop-file-validate "$1") || { echo "$out"; exit 1; }
remarks=$(echo "$out" | grep -v 'more than one main category' | grep .) || exit 0
echo "$remarks"
exit 1
