#!/usr/bin/env bash
# The content check must refuse broken sources, naming the file and the reason.
#   broken-sources.sh CONTENT_DIR LABEL_STOCK_DIR
set -uo pipefail
src=$1 stock=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# expect_failure DESCRIPTION FILE-PATTERN REASON-PATTERN: run the check on the broken copy.
expect_failure() {
  local what=$1 file=$2 reason=$3 out
  out=$(check 2>&1)
  if [ $? -eq 0 ]; then
    echo "FAIL: $what was accepted"; status=1
  elif ! grep -q -- "$file.*$reason" <<<"$out"; then
    echo "FAIL: $what: the report does not name the file and reason:"; echo "$out"; status=1
  else
    echo "ok: $what"
  fi
}
check() {
  "${QY_PYTHON:-python3}" "$work/content/tools/build_content.py" "$work/content" "$work/out" "$work/pairs.txt" \
    "$work/stock" "$work/made"
}
fresh() {
  rm -rf "$work/content" "$work/out" "$work/stock" "$work/made"
  cp -r "$src" "$work/content"; cp -r "$stock" "$work/stock"; chmod -R u+w "$work/stock"
}

fresh
if ! check; then
  echo "FAIL: the shipped sources are refused"; exit 1
fi

fresh
p="$work/content/papers/Plain Paper A4 (Disc).xml"
sed -i 's/shape="ELLIPSE"/shape="ELIPSE"/' "$p"
expect_failure "a misspelt shape word" "(Disc).xml" 'shape="ELIPSE" is none of'

fresh
sed -i 's/<\/PAPER>/<LABEL type="DISK"><\/LABEL><\/PAPER>/' "$p"
expect_failure "a label without its outline" "(Disc).xml" "exactly one outline"

fresh
sed -i 's/name="Plain Paper A4 (Disc)"/name="Another"/' "$p"
expect_failure "a name other than the file name" "(Disc).xml" "differs from the file name"

# The label stock: a row that cannot be read, or a sheet that falls off its paper, names the
# table and the row.
fresh
sed -i 's/^\(disc-001\t.*\t\)46.50,21.40;46.50,159.83\t/\146.50,21.40;46.50\t/' "$work/stock/discs.tsv"
expect_failure "a stock row with half a position" "discs.tsv" "disc-001"

fresh
sed -i 's/^\(disc-003\t.*\t\)46.50,22.00;46.50,159.00\t/\146.50,22.00;146.50,159.00\t/' "$work/stock/discs.tsv"
expect_failure "a stock sheet whose label lies off the paper" "Avery L7676" "lies outside"

fresh
d="$work/content/designs/Disc Arc.xml"
sed -i 's/<\/LAYOUT>/<IMAGE\/><\/LAYOUT>/' "$d"
expect_failure "a picture element in a design" "Disc Arc.xml" "may not hold <IMAGE>"

fresh
sed -i '0,/align="CENTER"/s//align="Center"/' "$d"
expect_failure "a word in the wrong case" "Disc Arc.xml" 'align="Center"'

fresh
sed -i 's/<\/LAYOUT/<\/LAYOT/' "$d"
expect_failure "XML that is not well-formed" "Disc Arc.xml" "not well-formed"

fresh
echo "Disc Nowhere" >>"$work/content/designs/DISK.list"
expect_failure "a list naming a missing design" "DISK.list" '"Disc Nowhere" names no design'

fresh
sed -i '/^Disc Arc\t/d' "$work/content/designs/looks.tsv"
expect_failure "a design without its background" "looks.tsv" 'no background for the design "Disc Arc"'

fresh
rm "$work/content/backgrounds/INLAY.list"
expect_failure "a kind without its background list" "INLAY.list" "missing"

fresh
sed -i 's/<eA0000001>/<ea0000001>/; s/<\/eA0000001>/<\/ea0000001>/' "$work/content/errors/ErrorMessage.xml"
expect_failure "a catalogue code in lower case" "ErrorMessage.xml" "upper-case hexadecimal"

# Both language catalogues hold the same codes: an entry dropped from the German one, or one only
# the German one has, is named with the German file.
fresh
sed -i '/<eC004023B>/,/<\/eC004023B>/d' "$work/content/errors/ErrorMessage.DEU.xml"
expect_failure "a code missing from the German catalogue" "ErrorMessage.DEU.xml" "<eC004023B> is missing"

fresh
sed -i 's/<\/root>/<eA0000099><title>Nur hier<\/title><description>Nur hier.<\/description><\/eA0000099><\/root>/' \
  "$work/content/errors/ErrorMessage.DEU.xml"
expect_failure "a code only the German catalogue has" "ErrorMessage.DEU.xml" "<eA0000099> is not in ErrorMessage.xml"

fresh
rm "$work/content/errors/ErrorMessage.DEU.xml"
expect_failure "a missing German catalogue" "ErrorMessage.DEU.xml" "missing"
exit $status
