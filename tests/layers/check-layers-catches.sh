#!/usr/bin/env bash
# The layer check on small made-up trees: each wrong include must fail it and be named with its
# file and line, and the includes the layers allow must pass.
#   check-layers-catches.sh PATH/TO/check-layers.sh
set -euo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# case EXPECT FILE LINE: a tree holding only FILE with LINE in it; EXPECT is pass or fail.
case_() {
  local expect="$1" file="$2" line="$3"
  local tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// a file\n%s\n' "$line" >"$tree/$file"
  local got=pass output
  output="$("$check" "$tree" 2>&1)" || got=fail
  if [ "$got" != "$expect" ]; then
    echo "FAILED: $file with '$line': the check gave $got, expected $expect"
    echo "$output"
    failures=$((failures + 1))
  elif [ "$expect" = fail ] && ! grep -q "^$file:2: " <<<"$output"; then
    echo "FAILED: $file with '$line': the report does not name $file:2"
    echo "$output"
    failures=$((failures + 1))
  fi
}

case_ fail game/rules.cpp '#include "ai/search.h"'
case_ fail game/board.h '#include "ai/master/engine.h"'
case_ fail game/turnflow.cpp '#include "ui/main_window.h"'
case_ fail game/board.h '#include <QString>'
case_ fail game/board.h '#include <QtCore/QObject>'
case_ fail ai/search.h '  #  include "ui/program.h"'
case_ fail ai/master/engine.cpp '#include <QThread>'
case_ fail ai/master/engine.cpp '#include <qt6/QtCore/qobject.h>'
case_ fail tools/pbrain/brain.cpp '#include "ui/master_worker.h"'
case_ fail tools/analyze/main.cpp '#include "ui/widgets/picture.h"'
case_ fail game/records/sgf_format.cpp '#include "ai/master/engine.h"'
case_ fail game/records/savefile.cpp '#include <QFile>'
case_ fail platform/file_io.cpp '#include "game/board.h"'
case_ fail platform/file_io.h '#include "ai/search.h"'
case_ fail platform/file_error.cpp '#include "ui/file_names.h"'
case_ fail platform/file_io.cpp '#include "tools/common/command_line.h"'
case_ fail platform/file_io.cpp '#include <QSaveFile>'
case_ pass game/turnflow.cpp '#include "game/board.h"'
case_ pass game/records/savefile.cpp '#include "platform/file_io.h"'
case_ pass platform/file_io.cpp '#include <sys/xattr.h>'
case_ pass game/board.h '#include <queue>'
case_ pass game/board.h '// #include "ai/search.h" once lived here'
case_ pass ai/search.h '#include "game/board.h"'
case_ pass tools/pbrain/brain.cpp '#include "ai/master/engine.h"'
case_ pass ui/main_window.cpp '#include <QWidget>'
case_ pass ui/program.cpp '#include "ai/computer_player.h"'

if [ "$failures" -ne 0 ]; then
  echo "check-layers-catches: $failures case(s) wrong"
  exit 1
fi
echo "check-layers-catches: every case as expected"
