#!/usr/bin/env bash
# Builds the Debian package from this build tree with CPack and inspects it: every file in its
# place under /usr, nothing elsewhere, stripped and hardened programs, the control fields,
# dependencies that name Qt 6 and libjpeg, manual pages that man reads without a warning, and
# lintian's verdict (no error, and no warning but those docs/development.md explains). The
# package is left in BUILD_DIR/deb/.
#   check-deb.sh BUILD_DIR SOURCE_DIR [CPACK]
set -euo pipefail
build="$1"
src="$2"
cpack="${3:-cpack}"
out="$build/deb"
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && "$cpack" -G DEB -B "$out" >"$out/cpack.log" 2>&1) || {
  cat "$out/cpack.log" >&2
  exit 1
}
shopt -s nullglob
debs=("$out"/lumora_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "FAIL: expected one lumora_*.deb in $out, found ${#debs[@]}" >&2
  exit 1
fi
deb="${debs[0]}"
echo "package: $deb"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

id=io.github.lumora.Lumora
expected=(
  usr/games/lumora
  usr/games/lumora-analyze
  usr/games/pbrain-lumora
  usr/share/man/man6/lumora.6.gz
  usr/share/man/man6/lumora-analyze.6.gz
  usr/share/man/man6/pbrain-lumora.6.gz
  usr/share/doc/lumora/changelog.gz
  usr/share/applications/$id.desktop
  usr/share/metainfo/$id.metainfo.xml
  usr/share/mime/packages/$id.xml
  usr/share/icons/hicolor/scalable/apps/lumora.svg
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/lumora.png")
done
for n in 1 2 3; do
  expected+=("usr/share/lumora/Picture$n.bmp" "usr/share/lumora/Picture$n@2x.bmp")
done
expected+=(usr/share/doc/lumora/copyright)

# Files (not folders) as dpkg-deb lists them, without the leading "./".
mapfile -t listed < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
for f in "${expected[@]}"; do
  # A here-string, not a pipe: grep -q stops at the first match, and with pipefail the
  # printf that it left writing would fail the check now and then.
  grep -qxF "$f" <<<"$(printf '%s\n' "${listed[@]}")" || fail "missing /$f"
done
for f in "${listed[@]}"; do
  case "$f" in
    usr/local/*) fail "/$f is under /usr/local" ;;
    usr/*) ;;
    *) fail "/$f is outside /usr" ;;
  esac
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumora ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = 1.0.0 ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "The Lumora developers <lumora@example.org>" ] ||
  fail "Maintainer is '$(field Maintainer)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is '$(field Architecture)'"
[ -n "$(field Description)" ] || fail "no Description"
depends="$(field Depends)"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg qt6-qpa-plugins; do
  grep -qF "$lib" <<<"$depends" || fail "Depends does not name $lib: $depends"
done

# The installed tree: programs stripped, the desktop entry still valid where it lands.
tree="$out/tree"
dpkg-deb -x "$deb" "$tree"
for prog in lumora lumora-analyze pbrain-lumora; do
  file -b "$tree/usr/games/$prog" | grep -q ', stripped' || fail "/usr/games/$prog is not stripped"
  # Each program has its manual page, which man formats without a warning and which names it.
  page="$tree/usr/share/man/man6/$prog.6.gz"
  if [ -f "$page" ]; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page of $prog: $warnings"
    grep -q "^ *$prog " <<<"$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)" ||
      fail "man page of $prog does not name it"
  fi
done
desktop-file-validate "$tree/usr/share/applications/$id.desktop" || fail "installed entry invalid"

# The hardening of every program, read from the installed (stripped) files as hardening-check
# reads it: position-independent (PIE), relocations read-only after loading with every symbol
# bound at start (full RELRO), the stack protector, and the checked (fortified) C library calls.
for prog in lumora lumora-analyze pbrain-lumora; do
  exe="$tree/usr/games/$prog"
  [ -f "$exe" ] || continue
  header=$(LC_ALL=C readelf -hW "$exe")
  dynamic=$(LC_ALL=C readelf -dW "$exe")
  segments=$(LC_ALL=C readelf -lW "$exe")
  symbols=$(LC_ALL=C readelf --dyn-syms -W "$exe")
  grep -q 'Type: *DYN' <<<"$header" && grep -q 'FLAGS_1.*PIE' <<<"$dynamic" ||
    fail "$prog is not position-independent"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$prog has no RELRO segment"
  grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$prog is not bound now"
  grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$prog has no stack protector"
done

# Fortified calls show in a program only where the compiler knows a buffer's size but cannot
# prove the call safe; pbrain-lumora and lumora-analyze have no such call (hardening-check then
# says "no, only unprotected functions found"), so the build itself is read: every source of
# the programs compiled with optimisation, -D_FORTIFY_SOURCE=2 and the stack protector.
python3 - "$build/compile_commands.json" <<'PY' || fail "a program's source is compiled without hardening"
import json, re, sys
bad = []
for unit in json.load(open(sys.argv[1])):
    source = unit["file"]
    if re.search(r"/(tests|bench|fuzz|assets)/", source):
        continue
    command = unit.get("command") or " ".join(unit["arguments"])
    flags = command.split()
    fortified = "-D_FORTIFY_SOURCE=2" in flags and flags.index("-D_FORTIFY_SOURCE=2") > max(
        (i for i, f in enumerate(flags) if f == "-U_FORTIFY_SOURCE"), default=-1)
    optimised = any(re.fullmatch(r"-O[1-3s]", f) for f in flags)
    if not (fortified and optimised and "-fstack-protector-strong" in flags):
        bad.append(source)
for source in bad:
    print("not hardened:", source, file=sys.stderr)
sys.exit(1 if bad else 0)
PY

# lintian: no error, and no warning beyond the ones docs/development.md explains (none at present).
if command -v lintian >/dev/null 2>&1; then
  explained='^$'
  report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -E '^[EW]: ' | grep -vE "$explained" || true)
  [ -z "$report" ] || fail "lintian:"$'\n'"$report"
else
  fail "lintian is not installed (scripts/install-deps.sh installs it)"
fi

if [ "$failures" -gt 0 ]; then
  dpkg-deb -I "$deb" >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "Debian package: all expected files and fields"
