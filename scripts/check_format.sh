#!/usr/bin/env bash
# Fails when a C++ source of the repository differs from what clang-format (.clang-format at
# the root) makes of it. Files listed in scripts/format_pending.txt are not formatted yet and
# are skipped; every other file, new ones included, must be.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! command -v clang-format >/dev/null; then
  echo "check_format: clang-format is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.h' | sort)
fi
declare -A pending=()
while IFS= read -r line; do
  [[ -z "$line" || "$line" == \#* ]] || pending["$line"]=1
done < scripts/format_pending.txt

unformatted=()
for f in "${files[@]}"; do
  [[ -n "${pending[$f]:-}" || ! -f "$f" ]] && continue
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done

if ((${#unformatted[@]})); then
  echo "check_format: not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files, ${#pending[@]} still pending formatting"
