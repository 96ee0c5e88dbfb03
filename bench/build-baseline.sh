#!/usr/bin/env bash
# Builds sitomer-cli of an earlier commit, as make bench builds this tree (Release), from that
# commit's files (git archive) in FOLDER, and prints the program's path; a build already there
# of the same commit is used again. Prints nothing when the repository does not hold the
# commit (a source package, a shallow clone): the comparison with it is then skipped.
# Usage: bench/build-baseline.sh COMMIT FOLDER   (JOBS sets the build's jobs)
set -euo pipefail

commit=${1:?usage: $0 COMMIT FOLDER}
folder=${2:?usage: $0 COMMIT FOLDER}
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel 2>/dev/null) || top=""
if [ -z "$top" ] || ! git -C "$top" cat-file -e "$commit^{commit}" 2>/dev/null; then
  echo "$0: commit $commit is not in this repository; no baseline is built" >&2
  exit 0
fi
full=$(git -C "$top" rev-parse "$commit^{commit}")
cli=$folder/build/cli/sitomer-cli
if [ ! -x "$cli" ] || [ "$(cat "$folder/commit" 2>/dev/null)" != "$full" ]; then
  rm -rf "$folder"
  mkdir -p "$folder/source"
  git -C "$top" archive "$full" | tar -x -C "$folder/source"
  cmake -S "$folder/source" -B "$folder/build" -DCMAKE_BUILD_TYPE=Release -DSITOMER_BENCH=ON \
      -DSITOMER_TESTS=OFF >&2
  cmake --build "$folder/build" -j"${JOBS:-$(nproc)}" --target sitomer-cli >&2
  echo "$full" > "$folder/commit"
fi
realpath "$cli"
