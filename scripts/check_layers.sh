#!/usr/bin/env bash
# Prints every include between the game's folders that runs upward, or
# sideways between frame/ and screens/, and fails when it finds one.
# Ranks, bottom to top: platform 0, core 1, files 2, audio 3, level 4,
# frame 5, screens 5, shell 6. A folder includes only folders of a lower
# rank (audio sits below level: the mechanics start sounds).
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=([platform]=0 [core]=1 [files]=2 [audio]=3 [level]=4 [frame]=5 [screens]=5 [shell]=6)

found=0
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$rest")
    from=${file%%/*}
    [[ -n ${rank[$target]:-} ]] || continue
    if ((rank[$target] >= rank[$from])) && [[ $target != "$from" ]]; then
        echo "$file:$line includes $target/ (${rest#*:})"
        found=1
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "${!rank[@]}" --include='*.h' --include='*.cpp')

if ((found)); then
    echo "Includes above must go to a lower layer (see README, Layout)." >&2
    exit 1
fi
