#!/usr/bin/env bash
# The folders stand in floors and every dependency points down. For each
# floor, the folders it may use: every quoted include of its files names one
# of them, and its include root in the build (argument 2) offers those alone,
# so the compiler cannot find a header of a higher floor.
set -uo pipefail
src=$1
roots=$2
declare -A sees=(
    [platform]="platform"
    [ftpclient]="ftpclient platform"
    [document]="document platform"
    [dialogs]="dialogs document platform"
    [source]="source dialogs document platform"
    [composer]="composer source dialogs document platform"
    [formdesigner]="formdesigner composer source dialogs document platform"
    [sitetools]="sitetools composer source dialogs document platform"
    [shell]="shell formdesigner sitetools composer source dialogs document platform"
    [app]="app shell formdesigner sitetools composer source dialogs document platform"
)
failed=0
fail() { echo "FAIL!  : $*"; failed=$((failed + 1)); }

# Every folder of src/ is a floor of the table.
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    [[ -n ${sees[$folder]+x} ]] || fail "src/$folder stands on no floor"
done

for floor in "${!sees[@]}"; do
    allowed=" ${sees[$floor]} "
    # Includes: "folder/name.h" names a folder this floor sees; a name
    # without a folder is a file of its own (generated or moc).
    while IFS=: read -r file line inc; do
        folder=${inc%%/*}
        [[ $inc == */* ]] || continue
        [[ $allowed == *" $folder "* ]] || fail "$file:$line includes $inc, above $floor"
    done < <(grep -rnoE '#include "[^"]+"' "$src/$floor" --include='*.cpp' --include='*.h' \
                 | sed -E 's/#include "([^"]+)"/\1/')
    # The include root offers what the floor sees, and nothing else.
    root=$roots/$floor
    [[ -d $root ]] || { fail "no include root for $floor"; continue; }
    for entry in "$root"/*; do
        folder=$(basename "$entry")
        [[ $allowed == *" $folder "* ]] || fail "$floor's include root offers $folder"
    done
    for folder in ${sees[$floor]}; do
        [[ -d $root/$folder ]] || fail "$floor's include root lacks $folder"
    done
    echo "PASS   : $floor sees ${sees[$floor]}"
done
exit $((failed > 0))
