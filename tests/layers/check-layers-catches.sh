#!/usr/bin/env bash
# The layer check on small made-up trees: each wrong include must fail it and be named with its
# file and line, and the includes the layers allow must pass.
#   check-layers-catches.sh PATH/TO/check-layers.sh
set -euo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# case EXPECT FILE LINE [AT]: a tree holding only FILE with LINE in it (its second line); EXPECT
# is pass or fail, and a failure must name FILE at line AT (default 2).
case_() {
  local expect="$1" file="$2" line="$3" at="${4:-2}"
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
  elif [ "$expect" = fail ] && ! grep -q "^$file:$at: " <<<"$output"; then
    echo "FAILED: $file with '$line': the report does not name $file:$at"
    echo "$output"
    failures=$((failures + 1))
  fi
}

case_ fail game/rules.cpp '#include "ai/classic/search.h"'
case_ fail game/board.h '#include "ai/master/engine.h"'
case_ fail game/turnflow.cpp '#include "ui/main_window.h"'
case_ fail game/board.h '#include <QString>'
case_ fail game/board.h '#include <QtCore/QObject>'
case_ fail ai/classic/search.h '  #  include "ui/program.h"'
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
case_ pass game/board.h '// #include "ai/classic/search.h" once lived here'
case_ pass ai/classic/search.h '#include "game/board.h"'
case_ pass tools/pbrain/brain.cpp '#include "ai/master/engine.h"'
case_ pass ui/main_window.cpp '#include <QWidget>'
case_ pass ui/program.cpp '#include "ai/classic/computer_player.h"'

# The two players apart, the adapters above them, the reference for tests and benchmarks only.
case_ fail ai/classic/search.h '#include "ai/master/engine.h"'
case_ fail ai/master/engine.cpp '#include "ai/classic/patterns.h"'
case_ fail ai/master/review.cpp '#include "ai/master_chooser.h"'
case_ fail ai/classic/search.cpp '#include "ai/master_chooser.h"'
case_ fail ai/master/engine.cpp '#include "tools/pbrain/brain.h"'
case_ fail ui/main_window.cpp '#include "ai/classic/reference/reference_player.h"'
case_ fail tools/analyze/analyze.cpp '#include "ai/classic/reference/plain_listing.h"'
case_ fail ai/classic/search.cpp '#include "ai/classic/reference/plain_listing.h"'
case_ fail ui/CMakeLists.txt 'target_link_libraries(lumora_ui PRIVATE lumora_classic_reference)'
case_ pass ai/master_chooser.cpp '#include "ai/master/engine.h"'
case_ pass ai/classic/reference/plain_listing.cpp '#include "ai/classic/candidates.h"'
case_ pass tests/classic/crosscheck_test.cpp '#include "ai/classic/reference/plain_listing.h"'
case_ pass bench/CMakeLists.txt 'target_link_libraries(lumora-bench PRIVATE lumora_classic_reference)'

# 大师's floors: nothing includes upward, and every file stands on a floor.
case_ fail ai/master/types.h '#include "ai/master/engine.h"'
case_ fail ai/master/patterns.h '#include "ai/master/position.h"'
case_ fail ai/master/position.cpp '#include "ai/master/eval/evaluation.h"'
case_ fail ai/master/threat_search.h '#include "ai/master/main_search.h"'
case_ fail ai/master/searcher.h '#include "ai/master/engine.h"'
case_ fail ai/master/engine.h '#include "ai/master/review.h"'
case_ fail ai/master/somewhere_new.cpp '#include "ai/master/types.h"' 1
case_ pass ai/master/position.h '#include "ai/master/patterns.h"'
case_ pass ai/master/position.cpp '#include "ai/master/eval/features.h"'
case_ pass ai/master/eval/features.cpp '#include "ai/master/eval/eval_weights.inc"'
case_ pass ai/master/eval/another_evaluation.cpp '#include "ai/master/position.h"'
case_ pass ai/master/main_search.h '#include "ai/master/threat_search.h"'
case_ pass ai/master/review.cpp '#include "ai/master/engine.h"'

if [ "$failures" -ne 0 ]; then
  echo "check-layers-catches: $failures case(s) wrong"
  exit 1
fi
echo "check-layers-catches: every case as expected"
