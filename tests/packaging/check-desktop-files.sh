#!/usr/bin/env bash
# Validates the files that make Lumora at home on a Linux desktop with the desktop's own tools,
# and checks that they name each other consistently: the desktop entry, the AppStream
# metadata, the file type of saved games (.wzq) and the application icon, with the icons the
# build painted when ARTWORK_DIR is given.
#   check-desktop-files.sh SOURCE_DIR [ARTWORK_DIR]
set -euo pipefail
src="$1"
artwork="${2:-}"
id=io.github.lumora.Lumora
desktop="$src/data/$id.desktop"
metainfo="$src/data/$id.metainfo.xml"
mime="$src/data/$id.mime.xml"
svg="$src/data/icons/lumora.svg"
type=application/x-lumora-saved-game

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Runs a validator; any complaint it prints counts as a failure.
quiet() {
  local out
  if ! out="$("$@" 2>&1)" || [ -n "$out" ]; then
    fail "$* says:"$'\n'"$out"
  fi
}

quiet desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo" >/dev/null 2>&1 ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net "$metainfo" 2>&1)"
quiet xmllint --noout "$mime"
quiet xmllint --noout "$svg"

# The file type, as the desktop's database compiles it.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$mime" "$work/mime/packages/$id.xml"
XDG_DATA_HOME="$work" quiet update-mime-database "$work/mime"
grep -qxF "50:$type:*.wzq" "$work/mime/globs2" || fail "*.wzq is not $type in the compiled database"
[ -f "$work/mime/application/x-lumora-saved-game.xml" ] || fail "$type not compiled"

# The pieces name each other.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "lumora %f" ] || fail "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = "lumora" ] || fail "Icon is '$(entry Icon)'"
[ "$(entry MimeType)" = "$type;" ] || fail "MimeType is '$(entry MimeType)'"
[ "$(entry Categories)" = "Game;BoardGame;" ] || fail "Categories is '$(entry Categories)'"
for key in 'Name\[zh_CN\]' 'Comment\[zh_CN\]' Name Comment; do
  [ -n "$(entry "$key")" ] || fail "no ${key//\\/} in the desktop entry"
done
grep -qF "<id>$id</id>" "$metainfo" || fail "metadata id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "metadata does not launch $id.desktop"
grep -qF "<mediatype>$type</mediatype>" "$metainfo" || fail "metadata does not provide $type"
grep -qF '<project_license>MIT</project_license>' "$metainfo" || fail "project licence not MIT"
grep -qE '<release version="1\.0\.0" date="[0-9]{4}-[0-9]{2}-[0-9]{2}"' "$metainfo" ||
  fail "no dated 1.0.0 release"
grep -qF '<content_rating type="oars-1.1"' "$metainfo" || fail "no OARS content rating"
grep -qF '<p xml:lang="zh_CN">' "$metainfo" || fail "no Chinese description"
grep -qF "<mime-type type=\"$type\">" "$mime" || fail "mime XML does not define $type"

# Every icon size the theme gets is a square PNG of that size.
for size in 16 24 32 48 64 128 256; do
  [ -n "$artwork" ] || break
  png="$artwork/hicolor/${size}x${size}/apps/lumora.png"
  file -b "$png" | grep -qF "PNG image data, $size x $size" ||
    fail "$png: $(file -b "$png" 2>&1)"
done
grep -qF 'viewBox="0 0 32 32"' "$svg" || fail "the scalable icon is not on the 32-unit layout"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "desktop files: all valid"
