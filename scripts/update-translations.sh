#!/usr/bin/env bash
# Brings translations/kestrel_<code>.ts up to date with the sources: Qt's lupdate adds every new
# Japanese source text (unfinished, for a translator to fill with Qt Linguist or any editor) and
# drops texts the sources no longer have.
#
#   scripts/update-translations.sh            update every translations/kestrel_*.ts
#   scripts/update-translations.sh de         start translations/kestrel_de.ts (then add "de" to
#                                             the languages in app/language.cpp)
#   scripts/update-translations.sh --check    change nothing; count the source texts without a
#                                             translation in every .ts, fail unless it is 0
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${KESTREL_LUPDATE:-}
if [ -z "$lupdate" ]; then
  for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then lupdate=$candidate; break; fi
  done
fi
[ -n "$lupdate" ] || { echo "update-translations.sh: Qt 6's lupdate is missing (Debian: qt6-l10n-tools)" >&2; exit 1; }

# Every folder whose code shows texts to the user; the tests and tools show none.
sources=(app calc common data decay dialogs exports files formats library limits plot results solver widgets)

run_lupdate() {  # the .ts to update
  (cd "$root" && "$lupdate" -silent -locations none -no-obsolete -source-language ja_JP -I "$root" "${sources[@]}" -ts "$1")
}

if [ "${1:-}" = "--check" ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  status=0
  for ts in "$root"/translations/kestrel_*.ts; do
    copy="$scratch/$(basename "$ts")"
    cp "$ts" "$copy"
    run_lupdate "$copy"
    # New or changed texts come in as unfinished; a finished entry with no text would show Japanese.
    untranslated=$(grep -c -e 'type="unfinished"' -e '<translation></translation>' -e '<translation/>' "$copy" || true)
    echo "$(basename "$ts"): $untranslated source text(s) without a translation"
    if [ "$untranslated" -ne 0 ]; then
      grep -B1 -e 'type="unfinished"' -e '<translation></translation>' -e '<translation/>' "$copy" | grep '<source>' >&2 || true
      status=1
    fi
  done
  exit $status
fi

if [ $# -gt 0 ]; then
  targets=("$root/translations/kestrel_$1.ts")
else
  targets=("$root"/translations/kestrel_*.ts)
fi
for ts in "${targets[@]}"; do
  run_lupdate "$ts"
  echo "updated ${ts#"$root"/}"
done
